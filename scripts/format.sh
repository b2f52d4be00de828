#!/usr/bin/env bash
# Formats every C++ source with the project's .clang-format; --check only reports.
# The files are those git knows (tracked or new, not ignored); without git, or outside a git
# checkout, every .cpp and .h below the source folders.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null ||
    { echo "format.sh: clang-format is not installed (scripts/setup.sh installs it)" >&2; exit 1; }
if command -v git >/dev/null && git rev-parse --is-inside-work-tree >/dev/null 2>&1 </dev/null; then
    mapfile -t files < <(git ls-files -co --exclude-standard '*.cpp' '*.h' </dev/null |
        while read -r f; do [ -f "$f" ] && echo "$f"; done)
else
    mapfile -t files < <(find . \( -path './build*' -o -path './.git' \) -prune -o \
        -type f \( -name '*.cpp' -o -name '*.h' \) -print | sed 's|^\./||' | sort)
fi
if [ ${#files[@]} -eq 0 ]; then
    echo "format.sh: found no C++ sources to check in $PWD" >&2
    exit 1
fi
if [ "${1:-}" = "--check" ]; then
    clang-format --dry-run -Werror "${files[@]}" </dev/null
    echo "format: ${#files[@]} files checked"
else
    clang-format -i "${files[@]}" </dev/null
fi
