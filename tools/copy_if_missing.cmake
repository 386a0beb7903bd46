# Copies SOURCE to TARGET unless TARGET exists, so a user's own settings are never replaced by a rebuild.
if(NOT EXISTS "${TARGET}")
  configure_file("${SOURCE}" "${TARGET}" COPYONLY)
endif()
