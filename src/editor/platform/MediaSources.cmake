target_sources(zevedit PRIVATE
)
