#!/bin/sh
# wine_server.sh WINE WINESERVER start|stop: the wineserver that the Windows tests share, in the
# Wine prefix of $WINEPREFIX. Started, it stays until stopped, so that each program the tests
# start under Wine starts at once; the first start also makes the prefix.
set -eu
wine=$1
wineserver=$2
case $3 in
  start)
    mkdir -p "$WINEPREFIX"
    # A server of the prefix started before (by the listing of the tests) goes first.
    "$wineserver" -k 2>/dev/null || true
    "$wineserver" -w
    "$wineserver" -p </dev/null >/dev/null 2>&1
    "$wine" wineboot </dev/null >/dev/null 2>&1
    ;;
  stop)
    "$wineserver" -k || true
    "$wineserver" -w
    ;;
esac
