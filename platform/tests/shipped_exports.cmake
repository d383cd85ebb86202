# The platform's shipped libraries export none of the tests' seams: those
# live in SonPlatformTesting, which only the tests link.
foreach(library SonPlatform SonPlatformCom)
  add_test(NAME platform_exports_no_test_seams_${library}
    COMMAND ${CMAKE_COMMAND} -DLIBRARY=$<TARGET_FILE:${library}> -DNM=${CMAKE_NM}
            -P ${CMAKE_CURRENT_LIST_DIR}/scripts/no_test_seams.cmake)
endforeach()
