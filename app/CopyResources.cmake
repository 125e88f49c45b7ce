# Copies the program's resources into the program folder; the build runs it as
#   cmake -DSOURCE_DIR=<resources folder> -DPROGRAM_FOLDER=<program folder> -P CopyResources.cmake
# Every resource is brought up to date, except the files that the program itself writes there:
# those are delivered only where none exists yet, so no build ever replaces a user's file.
cmake_minimum_required(VERSION 3.25)
set(WRITTEN_BY_THE_PROGRAM userdat.zrp)

file(MAKE_DIRECTORY "${PROGRAM_FOLDER}")
# Files in sub-folders (the sounds in WAVS) keep their folder under the program folder.
file(GLOB_RECURSE resources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*")
foreach(relative IN LISTS resources)
  set(resource "${SOURCE_DIR}/${relative}")
  get_filename_component(name "${relative}" NAME)
  set(target "${PROGRAM_FOLDER}/${relative}")
  get_filename_component(folder "${target}" DIRECTORY)
  file(MAKE_DIRECTORY "${folder}")
  if(name IN_LIST WRITTEN_BY_THE_PROGRAM)
    if(NOT EXISTS "${target}")
      file(COPY_FILE "${resource}" "${target}")
    endif()
  else()
    file(COPY_FILE "${resource}" "${target}" ONLY_IF_DIFFERENT)
  endif()
endforeach()
