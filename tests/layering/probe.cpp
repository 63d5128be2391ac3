// Compiled with the include roots of one room by the tests layering.compile.*: PROBE_HEADER is a
// header of the room itself (the control, which must compile) or a header of a room it may not
// use (which must not even be found).
#include PROBE_HEADER
