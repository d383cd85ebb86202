# The tagged key file tests feed texts that once made the parser loop for
# ever: a hang fails them instead of stopping the run.
stts_test_timeout(addin_common_tests 60)
