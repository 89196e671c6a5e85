#!/bin/sh
# Strips the program as Debian's packages are stripped: besides the symbols, the compilers'
# .comment and .note sections, which nothing reads at run time.
exec strip --remove-section=.comment --remove-section=.note --strip-unneeded "$@"
