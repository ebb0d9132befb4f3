# Files, settings store, JSON writer, formatting and the clock service.
list(APPEND FENNARU_CORE_TEST_SOURCES
  ClockTest.cpp
  FileUtilsTest.cpp
  JsonWriterTest.cpp
  KeyValueStoreTest.cpp
  TemplateFillerTest.cpp
)
