# The crash test of back up and restore: a program that backs up (or restores) over and over
# is killed at random moments after it has begun writing; after each kill a checker settles
# the folders as the program would and checks each holds one whole set. The two programs
# build the back up code with the data layer alone, without any window. By hand:
# tests/crash/run_backup_crash_test.sh <kills per command> <build-dir>.
set(backup_crash_sources ${CMAKE_SOURCE_DIR}/src/shell/backup_files.cpp
                         ${CMAKE_SOURCE_DIR}/src/shell/replace_journal.cpp)
foreach(program backup_crash_writer backup_crash_check)
  add_executable(${program} ${program}.cpp ${backup_crash_sources})
  target_include_directories(${program} PRIVATE ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${program} PRIVATE tenvora_data)
endforeach()
add_test(NAME CrashTest.KilledBackupsAndRestoresLeaveWholeSets
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/run_backup_crash_test.sh ${tenvora_kills} ${CMAKE_BINARY_DIR})
