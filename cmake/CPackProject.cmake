# Read by cpack before it packs: dpkg-shlibdeps is run through a wrapper that widens the
# classic SDL 1.2 dependency (see shlibdeps-sdl.sh).
set(SHLIBDEPS_EXECUTABLE "${CPACK_VESK_SHLIBDEPS}")
