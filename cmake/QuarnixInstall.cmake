# The install layout, the FHS's and Debian's for games, with GNUInstallDirs for the rest so that a
# distribution's own folders apply: the program in games/ (on Debian on every user's PATH, though
# not on root's), its sounds in share/games/quarnix, the manual page in section 6, and the
# README, copyright and changelog in share/doc/quarnix. On Windows the sounds stay beside the
# program, where the game's folder keeps them. Both folders may be set on the cmake command line
# (-DQUARNIX_INSTALL_BINDIR=bin puts the program on root's PATH too).
set(CMAKE_INSTALL_DOCDIR "share/doc/quarnix" CACHE PATH "Documentation: the README, copyright and changelog")
include(GNUInstallDirs)
if(WIN32)
  set(QUARNIX_INSTALL_BINDIR "${CMAKE_INSTALL_BINDIR}" CACHE STRING "Where the program goes, under the prefix")
else()
  set(QUARNIX_INSTALL_BINDIR "games" CACHE STRING "Where the program goes, under the prefix")
endif()
if(WIN32)
  set(QUARNIX_INSTALL_DATADIR "${QUARNIX_INSTALL_BINDIR}" CACHE STRING "Where the sounds go, under the prefix")
else()
  set(QUARNIX_INSTALL_DATADIR "${CMAKE_INSTALL_DATADIR}/games/quarnix" CACHE STRING "Where the sounds go, under the prefix")
endif()

# The installed data folder as the program looks for it: the path from the program's folder (so a
# moved or unpacked install still finds its sounds) and the absolute path under the prefix.
cmake_path(ABSOLUTE_PATH QUARNIX_INSTALL_BINDIR BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}"
           NORMALIZE OUTPUT_VARIABLE QUARNIX_INSTALLED_BIN_DIR)
cmake_path(ABSOLUTE_PATH QUARNIX_INSTALL_DATADIR BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}"
           NORMALIZE OUTPUT_VARIABLE QUARNIX_INSTALLED_DATA_DIR)
file(RELATIVE_PATH QUARNIX_DATA_FROM_PROGRAM "${QUARNIX_INSTALLED_BIN_DIR}" "${QUARNIX_INSTALLED_DATA_DIR}")
# A Windows game lives wherever its folder was unpacked, the sounds beside the program: there is
# no fixed installed folder to look in.
if(WIN32)
  set(QUARNIX_INSTALLED_DATA_DIR "")
endif()
