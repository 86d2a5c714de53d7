#pragma once

#include <string>
#include <vector>

namespace tolvarek {

// The words that start a command on `day` ("YYYY-MM-DD hh:mm:ss", the clock running on from
// there) under the faketime command. A faketime killed earlier (a test run cut short) leaves its
// semaphore and shared memory behind under its process number, and a later one given that number
// stops at once ("sem_open: File exists"); those of processes that are gone are removed first.
std::vector<std::string> OnTheDay(const std::string& day);

}  // namespace tolvarek
