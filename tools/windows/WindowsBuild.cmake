# The Windows build's own parts, included by the top-level CMakeLists.txt:
# one folder (bin/) holding vigilo.exe, the tests and the DLLs, Qt plugins
# and translation they run with, laid out as the shipped folder is; the
# Wine environment the tests run in when cross-compiling; the program's
# icon and version resource.

enable_language(RC)

# Every program beside the runtime it needs, as in the folder a teacher gets.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(VIGILO_RUNTIME_DIR ${CMAKE_BINARY_DIR}/bin)

# The MinGW runtime the compiler links against, without its debug
# information (libstdc++ is 24 MB with it, 2 MB without).
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                  OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${found}" OR NOT EXISTS "${found}")
    message(FATAL_ERROR "The compiler does not know ${dll}")
  endif()
  set(stripped ${CMAKE_BINARY_DIR}/mingw-runtime/${dll})
  if(NOT EXISTS ${stripped} OR ${found} IS_NEWER_THAN ${stripped})
    file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/mingw-runtime)
    execute_process(COMMAND ${CMAKE_STRIP} --strip-unneeded -o ${stripped} ${found} RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "Cannot strip ${found} with ${CMAKE_STRIP}")
    endif()
  endif()
  list(APPEND VIGILO_MINGW_DLLS ${stripped})
endforeach()

# ICU: the converter library and the data trimmed to the one converter the
# files use (windows-31j). The full data is 31 MB; the trimmed 0.2 MB.
get_filename_component(_icu_root "${ICU_INCLUDE_DIR}" DIRECTORY)
file(GLOB VIGILO_ICU_DLLS "${_icu_root}/bin/icuuc[0-9]*.dll")
file(GLOB VIGILO_ICU_DATA "${_icu_root}/bin-trimmed/icudt[0-9]*.dll")
if(NOT VIGILO_ICU_DATA)
  message(STATUS "No trimmed ICU data in ${_icu_root}/bin-trimmed: shipping the full data")
  file(GLOB VIGILO_ICU_DATA "${_icu_root}/bin/icudt[0-9]*.dll")
endif()
if(NOT VIGILO_ICU_DLLS OR NOT VIGILO_ICU_DATA)
  message(FATAL_ERROR "ICU's DLLs are not in ${_icu_root}/bin")
endif()

# Qt's Japanese texts (buttons, file and print dialogs) are the same file
# on every platform: Debian's qt6-translations-l10n.
find_file(VIGILO_QTBASE_JA qtbase_ja.qm PATHS /usr/share/qt6/translations NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT VIGILO_QTBASE_JA)
  message(FATAL_ERROR "qtbase_ja.qm not found (Debian: qt6-translations-l10n)")
endif()

# The runtime copied into bin/ at build time, and installed beside vigilo.exe.
set(_qt_modules Core Gui Widgets PrintSupport Network)
set(_runtime_copies)
foreach(m IN LISTS _qt_modules ITEMS Test)
  list(APPEND _runtime_copies COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:Qt6::${m}> ${VIGILO_RUNTIME_DIR})
endforeach()
add_custom_target(vigilo-runtime ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VIGILO_RUNTIME_DIR}/platforms ${VIGILO_RUNTIME_DIR}/styles
          ${VIGILO_RUNTIME_DIR}/translations
  ${_runtime_copies}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${VIGILO_MINGW_DLLS} ${VIGILO_ICU_DLLS} ${VIGILO_ICU_DATA}
          ${VIGILO_RUNTIME_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin>
          $<TARGET_FILE:Qt6::QOffscreenIntegrationPlugin> ${VIGILO_RUNTIME_DIR}/platforms
  COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> ${VIGILO_RUNTIME_DIR}/styles
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${VIGILO_QTBASE_JA} ${VIGILO_RUNTIME_DIR}/translations
  COMMENT "Copying Qt, ICU and the MinGW runtime beside the programs"
  VERBATIM)

function(vigilo_install_windows_runtime)
  foreach(m IN LISTS _qt_modules)
    install(FILES $<TARGET_FILE:Qt6::${m}> DESTINATION .)
  endforeach()
  install(FILES ${VIGILO_MINGW_DLLS} ${VIGILO_ICU_DLLS} ${VIGILO_ICU_DATA} DESTINATION .)
  # The offscreen platform is for tests only.
  install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION platforms)
  install(FILES $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> DESTINATION styles)
  install(FILES ${VIGILO_QTBASE_JA} DESTINATION translations)
endfunction()

if(CMAKE_CROSSCOMPILING AND CMAKE_CROSSCOMPILING_EMULATOR)
  # The Wine prefix of this build: Japanese Windows (code page 932), the
  # IPA fonts standing in for the Windows Japanese faces.
  set(VIGILO_WINEPREFIX ${CMAKE_BINARY_DIR}/wine CACHE PATH "Wine prefix the tests run in")
  add_custom_command(OUTPUT ${VIGILO_WINEPREFIX}/.vigilo-ready
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/wine-prefix.sh ${VIGILO_WINEPREFIX}
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/wine-prefix.sh
    COMMENT "Making the Wine prefix"
    VERBATIM)
  add_custom_target(vigilo-wineprefix ALL DEPENDS ${VIGILO_WINEPREFIX}/.vigilo-ready)

  # The offscreen platform on Windows reads its fonts from one folder.
  set(VIGILO_TEST_FONT_DIR ${CMAKE_BINARY_DIR}/fonts)
  file(GLOB _ipa_fonts /usr/share/fonts/opentype/ipafont-*/*.ttf /usr/share/fonts/opentype/ipaexfont-*/*.ttf)
  if(NOT _ipa_fonts)
    message(FATAL_ERROR "The IPA fonts are missing (Debian: fonts-ipafont fonts-ipaexfont)")
  endif()
  file(MAKE_DIRECTORY ${VIGILO_TEST_FONT_DIR})
  foreach(font IN LISTS _ipa_fonts)
    get_filename_component(name ${font} NAME)
    file(CREATE_LINK ${font} ${VIGILO_TEST_FONT_DIR}/${name} SYMBOLIC)
  endforeach()

  # Wine keeps QT_* variables from a Windows program but hands on those
  # prefixed WINE without the prefix (WINEQT_QPA_PLATFORM is QT_QPA_PLATFORM there).
  # ja_JP.UTF-8 makes Wine a Japanese Windows; without a console QtTest
  # would send its report to the debugger channel.
  set(VIGILO_WINE_ENVIRONMENT
    "WINEPREFIX=${VIGILO_WINEPREFIX}" "WINEDEBUG=-all" "WINEDLLOVERRIDES=mscoree,mshtml="
    "LC_ALL=ja_JP.UTF-8" "WINEQT_QPA_PLATFORM=offscreen" "WINEQT_QPA_FONTDIR=Z:${VIGILO_TEST_FONT_DIR}"
    "WINEQT_FORCE_STDERR_LOGGING=1")
endif()

# vigilo.exe's icon (the painter's own tiles at the sizes Windows shows) and
# its version resource.
function(vigilo_windows_program target)
  set(icon_root ${CMAKE_BINARY_DIR}/packaging/icons)
  set(icon_sizes 16 24 32 48 64 256)
  set(ico ${CMAKE_BINARY_DIR}/packaging/vigilo.ico)
  if(CMAKE_CROSSCOMPILING)
    # The painter is a Windows program here: Wine runs it, offscreen.
    set(paint ${CMAKE_COMMAND} -E env ${VIGILO_WINE_ENVIRONMENT} ${CMAKE_CROSSCOMPILING_EMULATOR})
    set(paint_depends vigilo-runtime vigilo-wineprefix)
  else()
    set(paint ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen)
    set(paint_depends)
  endif()
  find_program(VIGILO_ICOTOOL icotool)
  if(VIGILO_ICOTOOL)
    add_custom_command(OUTPUT ${ico}
      COMMAND ${paint} $<TARGET_FILE:vigilo-icon-painter> ${icon_root} ${icon_sizes}
      # 256 pixels as PNG inside the icon, as Windows' own icons are.
      COMMAND ${VIGILO_ICOTOOL} -c -o ${ico} --raw=${icon_root}/256x256/apps/vigilo.png
              ${icon_root}/16x16/apps/vigilo.png ${icon_root}/24x24/apps/vigilo.png
              ${icon_root}/32x32/apps/vigilo.png ${icon_root}/48x48/apps/vigilo.png
              ${icon_root}/64x64/apps/vigilo.png
      DEPENDS vigilo-icon-painter ${paint_depends}
      COMMENT "Painting vigilo.exe's icon"
      VERBATIM)
    set(VIGILO_ICON_LINE "IDI_ICON1 ICON \"${ico}\"")
  else()
    message(WARNING "icotool (Debian: icoutils) not found: vigilo.exe gets no icon")
    set(VIGILO_ICON_LINE "")
  endif()
  set(parts)
  foreach(part MAJOR MINOR PATCH TWEAK)
    if("${PROJECT_VERSION_${part}}" STREQUAL "")
      list(APPEND parts 0)
    else()
      list(APPEND parts ${PROJECT_VERSION_${part}})
    endif()
  endforeach()
  list(JOIN parts "," VIGILO_VERSION_COMMAS)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/vigilo.rc.in ${CMAKE_BINARY_DIR}/packaging/vigilo.rc @ONLY)
  if(VIGILO_ICOTOOL)
    set_source_files_properties(${CMAKE_BINARY_DIR}/packaging/vigilo.rc PROPERTIES OBJECT_DEPENDS ${ico})
  endif()
  target_sources(${target} PRIVATE ${CMAKE_BINARY_DIR}/packaging/vigilo.rc)
endfunction()
