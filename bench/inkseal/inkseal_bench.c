/* SPDX-License-Identifier: GPL-3.0-or-later */
/* One inkseal call per process, so that a run costs what the editor pays:
 *   inkseal_bench sign KEP OUT PFX PASSWORD
 *   inkseal_bench verify KEP CA_PEM [CRL_PEM]
 * Exit status 0 on success; the library's message on standard error otherwise. */
#include "inkseal.h"

#include <stdio.h>
#include <string.h>

int main(int argc, char **argv)
{
    char message[10240];
    int result = -1;

    if (argc == 6 && strcmp(argv[1], "sign") == 0)
        result = inkseal_signfile_pfx(argv[2], argv[3], argv[4], argv[5]);
    else if ((argc == 4 || argc == 5) && strcmp(argv[1], "verify") == 0)
        result = inkseal_verifyfile(argv[2], argv[3], argc == 5 ? argv[4] : "");
    else {
        fprintf(stderr, "usage: %s sign KEP OUT PFX PASSWORD | verify KEP CA [CRL]\n", argv[0]);
        return 2;
    }
    if (result != 0) {
        inkseal_lasterrormsg(message, (int)sizeof message);
        fprintf(stderr, "%s\n", message);
        return 1;
    }
    return 0;
}
