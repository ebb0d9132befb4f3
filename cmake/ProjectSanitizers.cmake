# With FENNARU_SANITIZE every target of the project is built and linked with ASan and UBSan.
if(FENNARU_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# With FENNARU_FUZZ (clang only) every target gets libFuzzer's coverage hooks and ASan and UBSan; the
# fuzz programs in fuzz/ add libFuzzer's main.
if(FENNARU_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "FENNARU_FUZZ needs clang (the fuzz preset uses clang++-14)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
