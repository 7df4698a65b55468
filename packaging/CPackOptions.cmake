# Read by cpack for each generator: the installer's name says what it is.
if(CPACK_GENERATOR STREQUAL "NSIS")
  set(CPACK_PACKAGE_FILE_NAME "${CPACK_PACKAGE_FILE_NAME}-setup")
  # The marker by which the program knows it is installed: the setup
  # program's alone, never the zip's.
  set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS "SetOutPath \"$INSTDIR\"\nFile \"${CPACK_VIGILO_INSTALLED_MARKER}\"")
  set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS "Delete \"$INSTDIR\\installed.txt\"")
endif()
