# Read by cpack before it packs.
# Only the .deb's own build has Debian's layout for games and hardening flags; a .deb packed
# from any other build would install a program that differs from the one that was checked.
if(NOT CPACK_VESK_DEB)
  message(FATAL_ERROR "The .deb is made by dist/make-deb.sh BUILD_FOLDER, from a build of its own.")
endif()
# dpkg-shlibdeps is run through a wrapper that widens the classic SDL 1.2 dependency (see
# shlibdeps-sdl.sh).
set(SHLIBDEPS_EXECUTABLE "${CPACK_VESK_SHLIBDEPS}")
