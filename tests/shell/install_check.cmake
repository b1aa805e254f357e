# Installs the build into a fresh prefix and checks what a desktop needs is there: the
# program and its launcher, the documents where the program looks for them
# (../share/tenvora/help beside bin/), the menu entry naming the launcher under that prefix,
# and the icon. Run by CTest: cmake -DBUILD=<build dir> -DPREFIX=<prefix> -P install_check.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${PREFIX}"
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${status}")
endif()

foreach(file
    bin/tenvora bin/tenvora-launch
    share/tenvora/help/Tenvora.htm share/tenvora/help/Readme.txt share/tenvora/help/Vendor.txt
    share/tenvora/help/Product.htm share/tenvora/help/Search.htm
    share/tenvora/help/images/main.png share/tenvora/help/images/backup.png
    share/applications/tenvora.desktop share/icons/hicolor/scalable/apps/tenvora.svg)
  if(NOT EXISTS "${PREFIX}/${file}")
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()

# Every picture the manual and the product page show is installed.
foreach(page Tenvora.htm Product.htm)
  file(STRINGS "${PREFIX}/share/tenvora/help/${page}" lines REGEX "<img src=")
  foreach(line ${lines})
    string(REGEX MATCHALL "src=\"[^\"]+\"" sources "${line}")
    foreach(source ${sources})
      string(REGEX REPLACE "src=\"([^\"]+)\"" "\\1" picture "${source}")
      if(NOT EXISTS "${PREFIX}/share/tenvora/help/${picture}")
        message(FATAL_ERROR "${page} shows ${picture}, which is not installed")
      endif()
    endforeach()
  endforeach()
endforeach()

file(READ "${PREFIX}/share/applications/tenvora.desktop" entry)
if(NOT entry MATCHES "\nExec=${PREFIX}/bin/tenvora-launch\n")
  message(FATAL_ERROR "the menu entry does not start ${PREFIX}/bin/tenvora-launch:\n${entry}")
endif()
find_program(validate desktop-file-validate)
if(validate)
  execute_process(COMMAND "${validate}" "${PREFIX}/share/applications/tenvora.desktop"
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0 OR NOT out STREQUAL "")
    message(FATAL_ERROR "desktop-file-validate: ${out}")
  endif()
endif()
