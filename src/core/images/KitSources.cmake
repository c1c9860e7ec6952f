target_sources(zevcore PRIVATE
)
