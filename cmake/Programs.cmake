# The console and desktop programs, the files they read, the tests, the benchmarks
# and the installation; included from the top-level CMakeLists.txt.
find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBEDIT REQUIRED IMPORTED_TARGET libedit)

add_library(vorbex_console_lib STATIC src/console/console.cpp src/console/tools.cpp)
target_link_libraries(vorbex_console_lib PUBLIC vorbex_core)
target_compile_options(vorbex_console_lib PRIVATE ${VORBEX_STRICT_WARNINGS} ${VORBEX_CORE_OPTIMISATION})
target_compile_definitions(vorbex_console_lib PRIVATE VORBEX_VERSION="${PROJECT_VERSION}")
# Two programs from the same sources: vorbex-console, linked statically for a
# fast start, and at a terminal it hands over to vorbex-console-terminal, which
# links the line editor (a static program cannot load libedit safely).
add_executable(vorbex-console src/console/main.cpp src/console/terminal.cpp)
target_link_libraries(vorbex-console PRIVATE vorbex_console_lib)
target_compile_options(vorbex-console PRIVATE ${VORBEX_STRICT_WARNINGS})
target_compile_definitions(vorbex-console PRIVATE
  VORBEX_LIBEXEC_DIR="${VORBEX_LIBEXEC_DIR}" VORBEX_LIBEXEC_FROM_BIN="${VORBEX_LIBEXEC_FROM_BIN}")
# Static for the fastest start. Packagers who want the shared C library (its
# security updates, its gconv and NSS modules) turn it off; the sanitizers bring
# their own shared runtime.
option(VORBEX_STATIC_CONSOLE "Link vorbex-console statically" ON)
if(VORBEX_STATIC_CONSOLE AND NOT VORBEX_SANITIZE)
  target_link_options(vorbex-console PRIVATE -static)
endif()
add_executable(vorbex-console-terminal src/console/main.cpp src/console/terminal.cpp)
target_link_libraries(vorbex-console-terminal PRIVATE vorbex_console_lib PkgConfig::LIBEDIT)
target_compile_options(vorbex-console-terminal PRIVATE ${VORBEX_STRICT_WARNINGS})
target_compile_definitions(vorbex-console-terminal PRIVATE VORBEX_LINE_EDITOR)

# The desktop program: our small layer over Qt 6 Widgets and the windows.
option(VORBEX_DESKTOP "Build the Qt desktop program" ON)
if(VORBEX_DESKTOP)
  find_package(Qt6 REQUIRED COMPONENTS Widgets Test)
  # X11's own calls, for what Qt does not ask the window manager.
  pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb)
  set(CMAKE_AUTOMOC ON)
  set(VORBEX_DESKTOP_SOURCES
    src/platform/application.cpp
    src/platform/application.h
    src/platform/cuttexttip.cpp
    src/platform/cuttexttip.h
    src/platform/designcolours.h
    src/platform/dialogs.cpp
    src/platform/dialogs.h
    src/platform/display.cpp
    src/platform/display.h
    src/platform/fixedheightdelegate.cpp
    src/platform/fixedheightdelegate.h
    src/platform/form.cpp
    src/platform/form.h
    src/platform/help.cpp
    src/platform/help.h
    src/platform/helptopics.h
    src/platform/leanstyle.cpp
    src/platform/leanstyle.h
    src/platform/lineslist.cpp
    src/platform/lineslist.h
    src/platform/pixels.h
    src/platform/radiogroup.cpp
    src/platform/radiogroup.h
    src/platform/signals.cpp
    src/platform/signals.h
    src/platform/statusbar.cpp
    src/platform/statusbar.h
    src/platform/stringgrid.cpp
    src/platform/stringgrid.h
    src/platform/widgets.cpp
    src/platform/widgets.h
    src/platform/windowframe.cpp
    src/platform/windowframe.h
    src/tablewindows/funcform.cpp
    src/tablewindows/funcform.h
    src/tablewindows/functiondialog.cpp
    src/tablewindows/functiondialog.h
    src/tablewindows/recorddialog.cpp
    src/tablewindows/recorddialog.h
    src/tablewindows/sidewindow.cpp
    src/tablewindows/sidewindow.h
    src/tablewindows/sysvarform.cpp
    src/tablewindows/sysvarform.h
    src/tablewindows/varform.cpp
    src/tablewindows/varform.h
    src/tablewindows/variabledialog.cpp
    src/tablewindows/variabledialog.h
    src/options/optionform.cpp
    src/options/optionform.h
    src/plotwindow/plotform.cpp
    src/plotwindow/plotform.h
    src/plotwindow/plotview.cpp
    src/plotwindow/resultsmodel.h
    src/plotwindow/plotview.h
  )
  # The emblem's drawing alone, for make_icons, which draws the icons the desktop
  # library is built with.
  add_library(vorbex_emblem STATIC src/mainwindow/emblem.cpp src/mainwindow/emblem.h)
  target_include_directories(vorbex_emblem PUBLIC src)
  target_link_libraries(vorbex_emblem PUBLIC Qt6::Gui)
  target_compile_options(vorbex_emblem PRIVATE ${VORBEX_STRICT_WARNINGS})
  add_executable(make_icons tools/make_icons.cpp)
  target_link_libraries(make_icons PRIVATE vorbex_emblem)
  target_include_directories(make_icons PRIVATE tools)
  # The window icon's pixels, drawn when the program is built.
  set(VORBEX_EMBLEM_PIXELS "${CMAKE_BINARY_DIR}/generated/emblempixels.cpp")
  add_custom_command(OUTPUT "${VORBEX_EMBLEM_PIXELS}"
    COMMAND make_icons --pixels "${VORBEX_EMBLEM_PIXELS}"
    DEPENDS make_icons
    VERBATIM)
  # And the pixels of the style's group box frame, read from the Qt built with.
  add_executable(make_frame_pixels tools/make_frame_pixels.cpp)
  target_link_libraries(make_frame_pixels PRIVATE Qt6::Widgets)
  target_include_directories(make_frame_pixels PRIVATE tools)
  set(VORBEX_FRAME_PIXELS "${CMAKE_BINARY_DIR}/generated/framepixels.cpp")
  add_custom_command(OUTPUT "${VORBEX_FRAME_PIXELS}"
    COMMAND make_frame_pixels "${VORBEX_FRAME_PIXELS}"
    DEPENDS make_frame_pixels
    VERBATIM)
  set_source_files_properties("${VORBEX_EMBLEM_PIXELS}" "${VORBEX_FRAME_PIXELS}" PROPERTIES GENERATED ON SKIP_AUTOGEN ON)

  add_library(vorbex_desktop STATIC ${VORBEX_DESKTOP_SOURCES}
    src/mainwindow/mainwindow.cpp src/mainwindow/mainwindow.h src/mainwindow/commands.cpp src/mainwindow/startup.cpp
    src/mainwindow/aboutbox.cpp src/mainwindow/aboutbox.h
    src/mainwindow/emblemicon.cpp src/mainwindow/emblempixels.h src/platform/pixels.h "${VORBEX_EMBLEM_PIXELS}" "${VORBEX_FRAME_PIXELS}")
  target_link_libraries(vorbex_desktop PUBLIC vorbex_core vorbex_emblem Qt6::Widgets PRIVATE PkgConfig::XCB)
  target_compile_options(vorbex_desktop PRIVATE ${VORBEX_STRICT_WARNINGS})
  target_compile_definitions(vorbex_desktop PRIVATE
    VORBEX_SHARE_DIR="${VORBEX_SHARE_DIR}" VORBEX_SHARE_FROM_BIN="${VORBEX_SHARE_FROM_BIN}")
  add_executable(vorbex-calculator src/mainwindow/main.cpp)
  target_compile_definitions(vorbex-calculator PRIVATE VORBEX_VERSION="${PROJECT_VERSION}")
  target_link_libraries(vorbex-calculator PRIVATE vorbex_desktop)
  target_compile_options(vorbex-calculator PRIVATE ${VORBEX_STRICT_WARNINGS})

  # The desktop icon in the hicolor layout, drawn by the program's own emblem code.
  set(VORBEX_ICONS "${CMAKE_BINARY_DIR}/icons")
  add_custom_command(OUTPUT "${VORBEX_ICONS}/hicolor/scalable/apps/vorbex-calculator.svg"
    COMMAND make_icons "${VORBEX_ICONS}"
    DEPENDS make_icons
    VERBATIM)
  add_custom_target(icons ALL DEPENDS "${VORBEX_ICONS}/hicolor/scalable/apps/vorbex-calculator.svg")

  # The launcher the desktop entry runs: it starts the program in the per-user folder.
  configure_file(data/vorbex-calculator-launcher.in "${CMAKE_BINARY_DIR}/bin/vorbex-calculator-launcher"
    @ONLY FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endif()

# The help lies beside the programs in the build, as it is looked for there first.
set(VORBEX_HELP_FILE "${CMAKE_BINARY_DIR}/bin/vorbex-calculator-help.html")
add_custom_command(OUTPUT "${VORBEX_HELP_FILE}"
  COMMAND ${CMAKE_COMMAND} -E copy_if_different "${PROJECT_SOURCE_DIR}/data/help/vorbex-calculator-help.html"
          "${VORBEX_HELP_FILE}"
  DEPENDS "${PROJECT_SOURCE_DIR}/data/help/vorbex-calculator-help.html"
  VERBATIM)
add_custom_target(help_file ALL DEPENDS "${VORBEX_HELP_FILE}")

# The layout file "Original Size" reads, made from the core's own writer so it
# cannot go stale; it lies beside the programs, where they are started from.
add_executable(make_layout_file tools/make_layout_file.cpp)
target_link_libraries(make_layout_file PRIVATE vorbex_core)
set(VORBEX_LAYOUT_FILE "${CMAKE_BINARY_DIR}/bin/Vorbex Calculator.in0")
add_custom_command(OUTPUT "${VORBEX_LAYOUT_FILE}"
  COMMAND make_layout_file "${VORBEX_LAYOUT_FILE}"
  DEPENDS make_layout_file
  VERBATIM)
add_custom_target(layout_file ALL DEPENDS "${VORBEX_LAYOUT_FILE}")

# Installing: the programs, and beside them what they read.
install(TARGETS vorbex-console RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS vorbex-console-terminal RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/vorbex-calculator)
install(FILES data/man/vorbex-console.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
if(TARGET vorbex-calculator)
  install(TARGETS vorbex-calculator RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(PROGRAMS "${CMAKE_BINARY_DIR}/bin/vorbex-calculator-launcher" DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES "${VORBEX_LAYOUT_FILE}" "${VORBEX_HELP_FILE}" DESTINATION ${CMAKE_INSTALL_DATADIR}/vorbex-calculator)
  install(FILES data/man/vorbex-calculator.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(DIRECTORY "${VORBEX_ICONS}/hicolor" DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
  # The entry names the launcher by its full path, known only once the prefix is
  # (cmake --install --prefix may differ from the configured one).
  install(CODE "
    set(VORBEX_LAUNCHER \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/vorbex-calculator-launcher\")
    configure_file(\"${PROJECT_SOURCE_DIR}/data/vorbex-calculator.desktop.in\"
                   \"${CMAKE_BINARY_DIR}/vorbex-calculator.desktop\" @ONLY)")
  install(FILES "${CMAKE_BINARY_DIR}/vorbex-calculator.desktop" DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES data/org.vorbex.calculator.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()

# BUILD_TESTING (from CTest) off builds the programs alone, without GoogleTest.
if(BUILD_TESTING)
  add_subdirectory(tests)
endif()
if(TARGET vorbex-calculator)
  add_dependencies(vorbex-calculator layout_file help_file icons)
endif()
if(TARGET desktop_tests)
  add_dependencies(desktop_tests layout_file help_file)
endif()
if(VORBEX_BENCHMARKS)
  add_subdirectory(bench)
endif()
