#!/usr/bin/env bash
# The list of keys as a reader reads it (Help.AReaderReadsTheListRowByRow of the test program
# given), with Qt's bridge to AT-SPI turned on: under Xvfb with openbox, in a D-Bus session of
# its own with the accessibility bus. Only with the bridge on does Qt tell a reader anything,
# so only here does the test hear the focus go to each row the keys move to, once.
set -euo pipefail
test_program="$1"
source "$(dirname "${BASH_SOURCE[0]}")/at_spi_session.sh"

QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 BEWEGUNGEN_READER_ON=1 LC_ALL=de_DE.UTF-8 \
    "$test_program" --gtest_filter=Help.AReaderReadsTheListRowByRow
