# shellcheck shell=bash
# Sourced by the tests that run programs under faketime. A faketime killed earlier (a test run
# cut short) leaves its semaphore and shared memory behind under its process number, and a later
# one given that number stops at once ("sem_open: File exists"): those of processes that are gone
# are removed.
for leftover in /dev/shm/sem.faketime_sem_* /dev/shm/faketime_shm_*; do
  maker=${leftover##*_}
  if [[ $maker =~ ^[0-9]+$ ]] && [ ! -e "/proc/$maker" ]; then rm -f "$leftover"; fi
done
