# The .deb: library dependencies are read off the programs by dpkg-shlibdeps; what they need at run
# time without linking to it is named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME parlanote)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Parlanote developers")
set(CPACK_PACKAGE_CONTACT "${PARLANOTE_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "dictation at the cursor of any application")
set(CPACK_PACKAGE_DESCRIPTION
    "Press (or hold) a shortcut, speak, and press again (or let go): Parlanote records the microphone, has \
what you said transcribed, keeps it as said, cleans it up in a tone or translates it, and types the \
result at the cursor of the focused application, through the accessibility bus or the clipboard.\n\
This package also holds parlanote-devcloud, a local server for transcription (PocketSphinx), \
translation (Apertium) and sign-in, available as the user service parlanote-devcloud.")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_FILE_NAME "parlanote_${PROJECT_VERSION}_amd64")
set(CPACK_OUTPUT_FILE_PREFIX "${PARLANOTE_PACKAGE_OUTPUT_DIR}")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${PARLANOTE_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt draws the SVG icons through plugins of libqt6svg6; xdg-open carries the sign-in page to the browser
# and xdg-mime claims the sign-in links; the local cloud reads its speech model and its translation pairs
# from the data packages.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6, xdg-utils, pocketsphinx-en-us, apertium, apertium-eng-spa")
# The accessibility bus for direct insertion, a sound server for the microphone.
# On Wayland: Qt's Wayland platform, and wl-copy to set the clipboard without the keyboard focus.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "at-spi2-core, pulseaudio | pipewire-pulse, qt6-wayland, wl-clipboard")
include(CPack)
