# The pump of a Kivaro loop, for the twins: a loop from a start to a limit lets
# waiting window events run at most once per 5 ms slice, and looks at the clock
# only every 64th pass, so a twin's loop calls `slice` once per pass and gets an
# `update` (all pending events, redraws included) at the same points a fluent
# Tk user would show progress from inside a long loop.
set ::slicePass 0
set ::sliceStart 0
proc slice {} {
    if {[incr ::slicePass] % 64} return
    set now [clock milliseconds]
    if {$now - $::sliceStart < 5} return
    set ::sliceStart $now
    update
}
# The size of a work: BENCH_N, else the given default
proc benchSize {default} {
    if {[info exists ::env(BENCH_N)] && $::env(BENCH_N) ne ""} { return $::env(BENCH_N) }
    return $default
}
