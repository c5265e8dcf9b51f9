# The twin of words.kiv: a text of 1,200,000 words built from several pieces per
# pass, then split at its spaces and each word counted in a dictionary.
proc main {} {
    set text start
    for {set i 1} {$i <= 1200000} {incr i} {
        append text " w" [expr {$i % 1000}]
    }
    set words [split $text " "]
    set counts [dict create]
    foreach w $words {
        dict incr counts $w
    }
    puts "語数　[llength $words]"
    puts "w7の数　[dict get $counts w7]"
    puts "w0の数　[dict get $counts w0]"
}
main
