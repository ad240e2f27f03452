# `cpack -G DEB` in the build folder makes build/ashgrove_VERSION_ARCH.deb from the install rules.
set(CPACK_PACKAGE_NAME ashgrove)
set(CPACK_PACKAGE_VENDOR "Ashgrove")
set(CPACK_PACKAGE_CONTACT "Ashgrove developers <team@ashgrove.io>")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://github.com/ashgrove/ashgrove")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "First-person horror escape game")
set(CPACK_PACKAGE_DESCRIPTION "Trapped in a house patrolled by enemies, the player finds the door keys and\neight books, carries one tool at a time and escapes. Keyboard and mouse,\ngamepad or touch.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY ashgrove)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The shared libraries the executable links (SDL2, Bullet, OpenAL, fmt, ...) are found by
# dpkg-shlibdeps; OpenGL is opened at run time through libepoxy, so its drivers are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libegl1, libgl1-mesa-dri | libgl1-amber-dri")
if(ASH_SYSTEM_FONT)
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", fonts-dejavu-core")
endif()

set(CPACK_STRIP_FILES ON)
include(CPack)
