# The twin of dict.kiv: keys folded to lower case as the dictionary compares them.
proc main {} {
    set d [dict create]
    for {set i 1} {$i <= 400000} {incr i} {
        dict set d [string tolower k$i] $i
    }
    set total 0
    for {set i 1} {$i <= 400000} {incr i} {
        set total [expr {$total + [dict get $d [string tolower k$i]]}]
    }
    for {set i 1} {$i <= 400000} {incr i} {
        set key K$i
        set total [expr {$total + [dict get $d [string tolower $key]]}]
    }
    puts $total
}
main
