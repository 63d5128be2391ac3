# The machinery behind the table of rooms in CMakeLists.txt. A room is one folder of src/ and
# one library, marbelo_NAME. It compiles against an include root of its own in the build tree,
# include/NAME, that holds only its own folder; the roots of the rooms it links come with them,
# so a header of a room it may not use is not found at all. marbelo_check_rooms(), run at the
# end of configuring, refuses any link that the table does not list.

function(marbelo_include_root root_name)
  set(root ${PROJECT_BINARY_DIR}/include/${root_name})
  foreach(folder ${ARGN})
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
  endforeach()
endfunction()

function(marbelo_library name glob)
  file(GLOB sources CONFIGURE_DEPENDS ${glob})
  if(sources)
    add_library(${name} STATIC ${sources})
    target_compile_options(${name} PRIVATE ${MARBELO_WARNINGS})
  else()
    add_library(${name} INTERFACE)  # a folder with headers only, or none yet
  endif()
endfunction()

function(marbelo_scope name)  # PUBLIC when the library has sources, INTERFACE otherwise
  get_target_property(type ${name} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    set(scope INTERFACE PARENT_SCOPE)
  else()
    set(scope PUBLIC PARENT_SCOPE)
  endif()
endfunction()

# marbelo_room(NAME FOLDER src-folder [HIDES_USES] [USES room...] [LINKS third-party-target...])
# Makes the library marbelo_NAME of src/FOLDER, links it to the rooms it USES and the
# third-party LINKS, and records both as the only links it may have. HIDES_USES links them
# privately: who links the room does not see their headers.
function(marbelo_room name)
  cmake_parse_arguments(PARSE_ARGV 1 room "HIDES_USES" "FOLDER" "USES;LINKS")
  set(target marbelo_${name})
  marbelo_include_root(${name} ${room_FOLDER})
  marbelo_library(${target} ${PROJECT_SOURCE_DIR}/src/${room_FOLDER}/*.cpp)
  marbelo_scope(${target})
  target_include_directories(${target} ${scope} ${PROJECT_BINARY_DIR}/include/${name})
  set(allowed ${room_LINKS})
  foreach(used ${room_USES})
    list(APPEND allowed marbelo_${used})
  endforeach()
  if(allowed)
    if(room_HIDES_USES)
      target_link_libraries(${target} PRIVATE ${allowed})
      target_link_libraries(${target} PUBLIC marbelo_core)  # its own headers use core
    else()
      target_link_libraries(${target} ${scope} ${allowed})
    endif()
  endif()
  set_property(GLOBAL APPEND PROPERTY MARBELO_ROOMS ${target})
  set_property(GLOBAL PROPERTY MARBELO_ALLOWED_${target} "${allowed}")
  set_property(GLOBAL PROPERTY MARBELO_USES_${name} "${room_USES}")
endfunction()

# Every room links only what its line of the table lists: configuring stops at the first other link.
function(marbelo_check_rooms)
  get_property(rooms GLOBAL PROPERTY MARBELO_ROOMS)
  foreach(target ${rooms})
    get_property(allowed GLOBAL PROPERTY MARBELO_ALLOWED_${target})
    get_target_property(links ${target} LINK_LIBRARIES)
    get_target_property(interface_links ${target} INTERFACE_LINK_LIBRARIES)
    foreach(link ${links} ${interface_links})
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
      if(link AND NOT link IN_LIST allowed)
        message(FATAL_ERROR "${target} may not link ${link}: the table of rooms in CMakeLists.txt "
                            "lets it link only: ${allowed}")
      endif()
    endforeach()
  endforeach()
endfunction()
