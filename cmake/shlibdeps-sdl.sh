#!/bin/sh
# dpkg-shlibdeps, with the dependency on the classic SDL 1.2 widened. Newer systems give SDL 1.2
# as a compatibility library over SDL2: its shim package provides libsdl1.2debian, but at a
# version of its own that a computed minimum may pass, so it is named as an alternative.
out=$(dpkg-shlibdeps "$@") || exit $?
printf '%s\n' "$out" | sed -E 's/(libsdl1\.2debian( \([^)]*\))?)/\1 | libsdl1.2-compat-shim/'
