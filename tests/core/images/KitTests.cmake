target_sources(zevcore_tests PRIVATE
)
