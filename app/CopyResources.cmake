# Copies the program's resources into the program folder; the build runs it as
#   cmake -DSOURCE_DIR=<resources folder> -DPROGRAM_FOLDER=<program folder> -P CopyResources.cmake
# Every resource is brought up to date, except the files that the program itself writes there:
# those are delivered only where none exists yet, so no build ever replaces a user's file.
cmake_minimum_required(VERSION 3.25)
set(WRITTEN_BY_THE_PROGRAM userdat.zrp)

file(MAKE_DIRECTORY "${PROGRAM_FOLDER}")
file(GLOB resources "${SOURCE_DIR}/*")
foreach(resource IN LISTS resources)
  get_filename_component(name "${resource}" NAME)
  set(target "${PROGRAM_FOLDER}/${name}")
  if(name IN_LIST WRITTEN_BY_THE_PROGRAM)
    if(NOT EXISTS "${target}")
      file(COPY_FILE "${resource}" "${target}")
    endif()
  else()
    file(COPY_FILE "${resource}" "${target}" ONLY_IF_DIFFERENT)
  endif()
endforeach()
