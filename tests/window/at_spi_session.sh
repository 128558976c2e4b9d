# Sourced by the AT-SPI tests before anything else: the test runs again in a D-Bus session of
# its own (dbus-run-session, with the script's own arguments), gets the X session of
# x_session.sh ($work, $pids, find_window, ...), and the accessibility bus is started in it
# and answering before this returns.
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] || [ -z "${BEWEGUNGEN_IN_SESSION:-}" ]; then
    export BEWEGUNGEN_IN_SESSION=1
    exec dbus-run-session -- "$0" "$@" 2> >(grep -v 'dbus-daemon\|SpiRegistry' >&2)
fi

source "$(dirname "${BASH_SOURCE[0]}")/x_session.sh"
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
pids+=($!)
# The bus is there once its launcher answers on the session bus (up to 30 s).
for _ in $(seq 150); do
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
        >/dev/null 2>&1 && break
    sleep 0.2
done
