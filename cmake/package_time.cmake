# Read by CPack when it makes a package: CPack stamps the archive, its
# members and their files with SOURCE_DATE_EPOCH when it is set. Unless the
# caller sets it, it is the time of the last commit, so that two builds of
# one commit give the same bytes.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH} AND CPACK_HELIO_FILE_TIME)
  set(ENV{SOURCE_DATE_EPOCH} ${CPACK_HELIO_FILE_TIME})
endif()
