# Run by `cmake --install` before anything is installed (from install.cmake,
# which sets FOLDERS, the folders files go to, and LIST): writes LIST, the
# install's prefix on its first line, DESTDIR=its DESTDIR on the second,
# then every folder this install makes, for scripts/uninstall. Installing again to the same prefix
# keeps the folders an earlier install made.
get_filename_component(prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE BASE_DIR "$ENV{PWD}")
set(made)
if(EXISTS "${LIST}")
  file(STRINGS "${LIST}" earlier)
  list(POP_FRONT earlier earlierPrefix earlierDestdir)
  if(earlierPrefix STREQUAL prefix AND earlierDestdir STREQUAL "DESTDIR=$ENV{DESTDIR}")
    set(made ${earlier})
  endif()
endif()
foreach(dir ${FOLDERS})
  if(NOT IS_ABSOLUTE "${dir}")
    set(dir "${prefix}/${dir}")
  endif()
  get_filename_component(dir "${dir}" ABSOLUTE)
  # The folder and its parents not there yet, the prefix among them when
  # this install makes it (an absolute folder may lie outside it:
  # /usr/games).
  while(NOT dir STREQUAL "/" AND NOT IS_DIRECTORY "$ENV{DESTDIR}${dir}")
    list(APPEND made "${dir}")
    get_filename_component(dir "${dir}" DIRECTORY)
  endwhile()
endforeach()
list(REMOVE_DUPLICATES made)
list(JOIN made "\n" lines)
file(WRITE "${LIST}" "${prefix}\nDESTDIR=$ENV{DESTDIR}\n${lines}\n")
