target_sources(zevedit_tests PRIVATE
)
