#include "frame/workbook_callback.h"

#include "frame/fault_guard.h"

// int __cdecl tdl_call_stdcall5(const void* procedure, a, b, c, d, e): the number of bytes by which
// the stack pointer after the call differs from what a standard-convention procedure of five
// arguments leaves (0 when it is right). The stack pointer is kept in the frame, not in a register
// the procedure could have changed, and restored before returning.
__asm__(
    ".text\n"
    ".globl _tdl_call_stdcall5\n"
    "_tdl_call_stdcall5:\n"
    "  pushl %ebp\n"
    "  movl %esp, %ebp\n"
    "  pushl %ebx\n"
    "  pushl %esi\n"
    "  pushl %edi\n"
    "  subl $4, %esp\n"
    "  movl %esp, -16(%ebp)\n"  // the stack pointer the call must give back
    "  pushl 28(%ebp)\n"
    "  pushl 24(%ebp)\n"
    "  pushl 20(%ebp)\n"
    "  pushl 16(%ebp)\n"
    "  pushl 12(%ebp)\n"
    "  call *8(%ebp)\n"
    "  movl %esp, %eax\n"
    "  subl -16(%ebp), %eax\n"
    "  movl -16(%ebp), %esp\n"
    "  addl $4, %esp\n"
    "  popl %edi\n"
    "  popl %esi\n"
    "  popl %ebx\n"
    "  popl %ebp\n"
    "  ret\n");

extern "C" int __cdecl tdl_call_stdcall5(const void* procedure, LONG a, LONG b, LONG c, LONG d, LONG e)
    __asm__("_tdl_call_stdcall5");

namespace tdl {

bool CallWorkbookProcedure5(const void* procedure, LONG a, LONG b, LONG c, LONG d, LONG e) {
  const ForeignCodeScope scope;
  return tdl_call_stdcall5(procedure, a, b, c, d, e) == 0;
}

}  // namespace tdl
