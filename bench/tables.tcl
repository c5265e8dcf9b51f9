# The twin of tables.kiv: the same 200,000-row table, built the same way, and
# the same search, count, sum, average, maximum and filter over it.
set CRLF "\r\n"

proc column {rows n} {
    set out {}
    foreach row $rows {
        lappend out [lindex [split $row ,] [expr {$n - 1}]]
    }
    return $out
}

proc number_text {v} {
    if {$v == floor($v)} { return [format %.0f $v] }
    return $v
}

# the separators in text, plus one: how many items the joined text holds
proc count_items {text sep} {
    return [expr {[regexp -all -- $sep $text] + 1}]
}

proc main {} {
    global CRLF
    set table ""
    for {set k 0} {$k < 200} {incr k} {
        set block ""
        for {set j 1} {$j <= 1000} {incr j} {
            set i [expr {$k * 1000 + $j}]
            append block r$i , [expr {($i * 7) % 1000}] ,g [expr {$i % 13}] $CRLF
        }
        append table $block
    }
    set rows [split [string map [list $CRLF \n] $table] \n]

    puts "行数　[count_items [string range $table 0 end-2] $CRLF]"
    set found {}
    set r 0
    foreach c [column $rows 1] {
        incr r
        if {$c eq "r77777"} { lappend found $r }
    }
    puts "r77777の行　[join $found ,]"
    set found {}
    foreach row $rows c [column $rows 3] {
        if {$c eq "g7"} { lappend found $row }
    }
    puts "g7の行数　[count_items [join $found $CRLF] $CRLF]"
    set values [column $rows 2]
    set filled {}
    foreach c $values {
        if {$c ne ""} { lappend filled [expr {double($c)}] }
    }
    set sum [tcl::mathop::+ {*}$filled]
    puts "値の合計　[number_text $sum]"
    puts "値の平均　[number_text [expr {$sum / [llength $filled]}]]"
    puts "値の最大　[number_text [tcl::mathfunc::max {*}$filled]]"
    set with {}
    set without {}
    foreach c $values {
        if {$c ne "" && [string first 7 $c] >= 0} { lappend with $c } else { lappend without $c }
    }
    puts "7を含む値　[count_items [join $with ,] ,]"
    puts "7を含まない値　[count_items [join $without ,] ,]"
}
main
