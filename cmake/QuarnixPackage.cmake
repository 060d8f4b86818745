# The documents every install carries (the README, and the copyright and changelog a Debian
# package must have), and the Debian package made from the install by CPack:
#
#   cmake -S . -B build-package -DCMAKE_INSTALL_PREFIX=/usr -DQUARNIX_TESTS=OFF -DQUARNIX_BENCHMARKS=OFF
#   cmake --build build-package --target package
#
# writes build-package/quarnix_<version>_amd64.deb. Its dependencies come from the program's shared
# libraries through dpkg-shlibdeps (dpkg-dev); the files are installed under the prefix the
# program was built for, so the installed data folder it names is the one the package fills.
if(WIN32)
  return()
endif()

string(TIMESTAMP QUARNIX_PACKAGE_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(QUARNIX_PACKAGE_MAINTAINER "Quarnix developers <quarnix@example.org>"
    CACHE STRING "The package's maintainer, as Debian writes one: Name <address>")
configure_file(${CMAKE_CURRENT_LIST_DIR}/package/changelog.in ${CMAKE_BINARY_DIR}/changelog @ONLY)
find_program(QUARNIX_GZIP gzip REQUIRED)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/changelog.gz
  COMMAND ${QUARNIX_GZIP} -9nkf ${CMAKE_BINARY_DIR}/changelog
  DEPENDS ${CMAKE_BINARY_DIR}/changelog
  COMMENT "Compressing the changelog"
  VERBATIM)
add_custom_target(QuarnixChangelog ALL DEPENDS ${CMAKE_BINARY_DIR}/changelog.gz)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_CURRENT_LIST_DIR}/package/copyright
              ${CMAKE_BINARY_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quarnix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Quarnix developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "wireframe space shooter for the terminal")
# The long description, in lines short enough for Debian's tools.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Quarnix is a real-time 3D space shooter drawn as a wireframe in an\n"
  "80 x 25 grid of coloured characters, with positional sound. You sit in\n"
  "the cockpit of a craft over a plain with trees and a ring of mountains,\n"
  "and fight endless waves of enemy ships and bosses.\n"
  "\n"
  "It runs in any terminal of at least 80 x 25 characters; terminals that\n"
  "speak the kitty keyboard protocol give exact key presses and releases.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QUARNIX_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
