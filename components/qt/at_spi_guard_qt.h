#pragma once

/// Keeps a screen reader's queries from ending the program.
///
/// Qt's AT-SPI bridge (Linux, Qt 6.4) answers every object of the accessibility tree through
/// one handler on the accessibility bus, and that handler reads a second argument of every
/// org.freedesktop.DBus.Properties call: GetAll, which has one, reads past the end and the
/// program dies. Readers and tools built on zbus send GetAll for every object they read.
///
/// It reads the arguments of the other methods the same way, unchecked: a call with fewer
/// arguments than its method declares ends the program too.
///
/// The guard takes the handler's place on the bus once the bridge has put it there, and
/// passes every call on to it except those it cannot take: GetAll is answered with the
/// properties the bridge's Get gives for the interface (every interface when the name is
/// empty); Get and Set with other arguments than theirs, any other Properties method, and a
/// call with fewer arguments than the bridge declares for its method get a D-Bus error.
/// Nothing else changes: the bridge still answers every other call, sends every event and
/// owns the tree.
///
/// Events go out well-formed: Qt's bridge sends a name or description change with the
/// object where the new text belongs, and Orca, failing on it, says nothing. The guard sends
/// these changes on the accessibility bus itself, with the new text, in place of Qt's.
///
/// A control whose name carries its value (a dynamic property valueSpokenByNameProperty set to
/// true) announces a new value by its name change alone: its value change is not sent too,
/// so that a reader says the new value once.
///
/// Installed once, with the application; idempotent. Does nothing while no bridge is on the
/// bus (no screen reader, or a platform without AT-SPI). GUI thread only.
void installAtSpiGuard();

/// See installAtSpiGuard.
inline constexpr char valueSpokenByNameProperty[] = "valueSpokenByName";
