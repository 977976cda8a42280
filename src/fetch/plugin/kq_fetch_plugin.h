/*
 * The interface of an outside data-fetch dictionary (a dictionary whose mode is "1").
 *
 * Such a dictionary is served by a shared library named libEX_<code>.so, <code> being the
 * dictionary code (letters, digits and "_" only; other codes are refused). The module loads
 * it only from its plugin directory: the setting "PLUGIN DIRECTORY" of section "目录" of the
 * settings file, by default the host program's directory + "/plugins". A library of that name
 * anywhere else (current directory, LD_LIBRARY_PATH, system paths) is never loaded.
 *
 * A library is loaded once per engine (one fetch run, one wizard, one explanation):
 * IniBBDatabase is called right after loading, FreeBBDatabase when the engine goes.
 *
 * Texts crossing this interface are zero-terminated GBK bytes, in both directions.
 * Buffers are given by the host, zeroed, of the sizes below; write at most size - 1 bytes.
 *
 * Exports, all with C linkage, names case-sensitive as written:
 *
 *   void IniBBDatabase(void);                        required; called once after loading
 *   void FreeBBDatabase(void);                       called once before unloading
 *
 *   char P_<source>(char* entries);                  entries: KQ_FETCH_LIST_SIZE bytes
 *     The argument entries of a source, in argument order, separated by ",". Each entry is
 *     lines "key=value" separated by "\n": kind ("0" parameter, "1" item, "2" period), name,
 *     desc (the caption), datatype (parameters and items: D, I, L, R or S), and for periods
 *     dkind (N, J, Y, X, Z, R or D) and staend ("0" single, "1" start, "2" end).
 *     Returns the source's value kind: 'C' text, anything else a number.
 *
 *   void D_<parameter>(const char* variables, char* statement, int length, char* title);
 *     The value list of a parameter for the wizard: writes into statement
 *     (KQ_FETCH_LIST_SIZE bytes) a select whose first column is the value and second its
 *     note, run on the dictionary's source database; it should have a Where clause and end
 *     with "ORDER BY ..." (the host inserts a length condition before it when length > 0).
 *     variables: the values of the parameter's FPARA_VARS variables, one per line ("\n").
 *     title: KQ_FETCH_TITLE_SIZE bytes, the caption of the value column.
 *
 *   char F_<source>(const char* arguments, const char* from, const char* to, char* value);
 *     The figure of a fetch call: arguments as written in the expression (between its
 *     parentheses), from and to the period in force as "yyyy.m.d" (period tokens such as BN
 *     are relative to it). Writes into value (KQ_FETCH_LIST_SIZE bytes) a number in decimal
 *     notation with "." or a text, and returns 'N' for a number, 'C' for a text; any other
 *     return marks a failure, value then holding the reason.
 */
#ifndef KQ_FETCH_PLUGIN_H
#define KQ_FETCH_PLUGIN_H

#define KQ_FETCH_LIST_SIZE 10000
#define KQ_FETCH_TITLE_SIZE 40

#ifdef __cplusplus
extern "C" {
#endif

typedef void (*KqPluginLifecycle)(void);
typedef char (*KqPluginEntries)(char* entries);
typedef void (*KqPluginValueList)(const char* variables, char* statement, int length, char* title);
typedef char (*KqPluginFetch)(const char* arguments, const char* from, const char* to, char* value);

#ifdef __cplusplus
}
#endif

#endif
