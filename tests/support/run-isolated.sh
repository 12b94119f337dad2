#!/bin/sh
# Runs a test program with a /dev/shm and System V IPC of its own, so that the JACK servers and
# clients of test programs run side by side never meet: libjack names a client's socket in
# /dev/shm after the client alone, whatever its server, and keeps one registry of servers there
# for each user. Everything else (files, the network, other devices) stays as it is. Where the
# system allows no namespaces, the program runs as it is.
if [ "$(id -u)" -eq 0 ]; then
    isolate="unshare --mount --ipc --propagation private"
else
    isolate="unshare --user --map-root-user --mount --ipc --propagation private"
fi
if $isolate true 2>/dev/null; then
    exec $isolate -- sh -c 'mount -t tmpfs -o mode=1777 tmpfs /dev/shm && exec "$0" "$@"' "$@"
fi
exec "$@"
