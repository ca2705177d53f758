# Sourced: await, which waits for a command to succeed, a minute at most (a
# loaded machine may take long), its output not shown.
await() {
    tries=600
    until "$@" >/dev/null 2>&1; do
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || return 1
        sleep 0.1
    done
}
