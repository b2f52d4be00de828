#!/bin/sh
# Runs the link of the core's link check (the command after the core's name) and, when it
# fails, says what the linker's undefined references mean.
core=$1
shift
"$@" && exit 0
status=$?
echo "error: $core does not link on its own against Qt Core, Qt Gui, Qt SQL and libqrencode: a core file uses a" \
     "symbol that only the windows library (or another library the core does not link) holds;" \
     "see the undefined references above, and move the code that needs it to the windows" \
     "library." >&2
exit $status
