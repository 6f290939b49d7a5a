# Copies the files of SRC into DST where DST has no such file or an older one. A file the program
# or its user changed in DST since (a profile saved from the editor, the sample profile that
# create-sample pointed at the running server) is newer and stays.
#   cmake -DSRC=<folder> -DDST=<folder> -P copyNewer.cmake
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${SRC}" "${SRC}/*")
foreach(f IN LISTS files)
  if(NOT EXISTS "${DST}/${f}" OR "${SRC}/${f}" IS_NEWER_THAN "${DST}/${f}")
    get_filename_component(dir "${DST}/${f}" DIRECTORY)
    file(MAKE_DIRECTORY "${dir}")
    file(COPY_FILE "${SRC}/${f}" "${DST}/${f}")
  endif()
endforeach()
