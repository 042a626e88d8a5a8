/* A QEMU plugin that counts the guest instructions a program executes, over every thread,
 * and writes the total to the file named by its "out" argument (or QEMU's log) at exit:
 *   qemu-arm -plugin ./libcount_plugin.so,out=FILE PROGRAM...
 * Each translated block adds its instruction count to one counter inline as it runs. Built
 * against the plugin API header of QEMU's Debian source package (qemu_plugin_header.sh). */
#include <inttypes.h>
#include <stdio.h>
#include <string.h>

#include <qemu-plugin.h>

QEMU_PLUGIN_EXPORT int qemu_plugin_version = QEMU_PLUGIN_VERSION;

static uint64_t Executed;
static char OutPath[4096];

static void CountBlock(qemu_plugin_id_t id, struct qemu_plugin_tb* tb)
{
    (void)id;
    qemu_plugin_register_vcpu_tb_exec_inline(tb, QEMU_PLUGIN_INLINE_ADD_U64, &Executed, qemu_plugin_tb_n_insns(tb));
}

static void Report(qemu_plugin_id_t id, void* data)
{
    (void)id;
    (void)data;
    char line[64];
    snprintf(line, sizeof line, "instructions: %" PRIu64 "\n", Executed);
    FILE* out = OutPath[0] ? fopen(OutPath, "w") : NULL;
    if (out) {
        fputs(line, out);
        fclose(out);
    } else {
        qemu_plugin_outs(line);
    }
}

QEMU_PLUGIN_EXPORT int qemu_plugin_install(qemu_plugin_id_t id, const qemu_info_t* info, int argc, char** argv)
{
    (void)info;
    for (int i = 0; i < argc; ++i)
        if (strncmp(argv[i], "out=", 4) == 0) snprintf(OutPath, sizeof OutPath, "%s", argv[i] + 4);
    qemu_plugin_register_vcpu_tb_trans_cb(id, CountBlock);
    qemu_plugin_register_atexit_cb(id, Report, NULL);
    return 0;
}
