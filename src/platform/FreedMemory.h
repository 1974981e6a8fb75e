#pragma once

// Memory freed by the calling thread's allocations, given back to the system at once: each thread's heap keeps
// what it frees for its own next allocations, so a pool thread that freed a large model (an animation's frames)
// would otherwise hold it until it needs as much again. Costs a walk over the heaps: for after large work only.
namespace FreedMemory {

void GiveBack();

} // namespace FreedMemory
