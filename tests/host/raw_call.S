/* Calls a function with a raw stack image, exactly as a VBA Declare call lays out its arguments.
 *
 *   void tdl_raw_stdcall(void* fn, const void* image, unsigned bytes, RawOutcome* out)   (cdecl)
 *
 * The image is copied to the stack (its first byte at the lowest address, where the first
 * argument goes), the function is called, and EAX, EDX, ST(0) when asked, and the number of bytes
 * the function removed from the stack are written to `out` {eax, edx, popped}.
 */
    .text
    .globl _tdl_raw_stdcall
_tdl_raw_stdcall:
    pushl %ebp
    movl %esp, %ebp
    pushl %esi
    pushl %edi
    pushl %ebx
    movl 16(%ebp), %ecx        /* bytes */
    subl %ecx, %esp
    movl %esp, %edi
    movl 12(%ebp), %esi        /* image */
    cld
    rep movsb
    movl %esp, %ebx            /* stack pointer with the arguments in place */
    movl 8(%ebp), %eax
    call *%eax
    movl 20(%ebp), %ecx        /* out */
    movl %eax, 0(%ecx)
    movl %edx, 4(%ecx)
    movl %esp, %eax
    subl %ebx, %eax
    movl %eax, 8(%ecx)         /* bytes removed by the callee */
    leal -12(%ebp), %esp
    popl %ebx
    popl %edi
    popl %esi
    popl %ebp
    ret
