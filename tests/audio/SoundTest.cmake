# The end-to-end sound test: a program that plays and records through Qt Multimedia,
# run by run-sound-test.sh against a private PulseAudio server that the script starts
# and always stops.
if(TARGET varnel_app)
  add_executable(test_audio_sound ${CMAKE_CURRENT_SOURCE_DIR}/audio/sound/SoundEndToEndTest.cpp)
  target_compile_options(test_audio_sound PRIVATE ${VARNEL_WARNINGS})
  target_include_directories(test_audio_sound PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(test_audio_sound PRIVATE varnel_app varnel_headless Qt6::Widgets Qt6::Multimedia GTest::gtest)
  add_test(NAME audio_sound_end_to_end
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/audio/run-sound-test.sh $<TARGET_FILE:test_audio_sound>)
  set_tests_properties(audio_sound_end_to_end PROPERTIES ENVIRONMENT "VARNEL_SEED=1" TIMEOUT 120)
endif()
