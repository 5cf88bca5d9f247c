// AddressSanitizer's settings for every fuzz target, linked into each.
//
// malloc_context_size=0: each input allocates a thousand blocks and more,
// and storing each one's stack was a sixth of the decompiler target's time.
// A find still stops on the faulty access with its stack, and its input is
// kept; the blocks' stacks come back with ASAN_OPTIONS=malloc_context_size=30
// when it is run again.
//
// quarantine_size_mb=32: a block freed is kept from reuse until 32 MB more
// have been freed, not 256. The largest inputs of the targets' corpora free
// under a megabyte each (AddressSanitizer's print_stats), so a use after
// free within one input is still caught; the larger quarantine only made
// every run touch fresh pages: with it the grown corpora of the tool's and
// the decompiler's targets ran a fifth to a third slower.
extern "C" const char* __asan_default_options() { return "malloc_context_size=0:quarantine_size_mb=32"; }
