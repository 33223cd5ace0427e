# `cpack` (in a build folder) makes a Debian package of what `cmake --install`
# lays out: the game in /usr/bin, its data in /usr/share/brisklane/data (where
# the installed game looks), the desktop entry and the icon. The same tree
# gives the amd64 package from build/ and the arm64 one from build-arm64/ (the
# cross toolchain file).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brisklane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Brisklane")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D arcade car-combat racing game")
set(CPACK_PACKAGE_DESCRIPTION "Drive one car against three AI cars for three laps on snow, autumn
leaves, spring green or summer sand. Award boxes hand out machine guns,
homing and side rockets, a ramming sphere and nitro; races earn money that
buys cars and parts in the garage, and a tournament runs through all four
grounds.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Brisklane <${BL_CONTACT_ADDRESS}>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
endif()
# What the game links comes from dpkg-shlibdeps. What it opens at run time (a
# window, sound, the network: see SharedLibrary) no linker sees, so it is
# named here, with the font and the GL drivers a window needs.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-2.0-0, libopenal1, libcurl4, libegl1, libgles2, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri, libegl-mesa0")
# dpkg-shlibdeps finds a cross build's libraries among the :arm64 packages
# (scripts/install-deps-arm64.sh installs them) by their ELF class.
include(CPack)
