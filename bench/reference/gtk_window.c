/* The same window built with GTK 3: header text, two white panes around a divider, two buttons.
 * It stays until it is killed: the measuring probe reads its pixels back from the server. */
#include <gtk/gtk.h>

static GtkWidget* white_pane(void) {
    GtkWidget* frame = gtk_frame_new(NULL);
    gtk_frame_set_shadow_type(GTK_FRAME(frame), GTK_SHADOW_IN);
    GtkWidget* area = gtk_drawing_area_new();
    GdkRGBA white = {1, 1, 1, 1};
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gtk_widget_override_background_color(area, GTK_STATE_FLAG_NORMAL, &white);
    G_GNUC_END_IGNORE_DEPRECATIONS
    gtk_container_add(GTK_CONTAINER(frame), area);
    return frame;
}

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "Vandrell window with dynamic color changing");
    gtk_window_set_default_size(GTK_WINDOW(window), 792, 566);
    gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
    gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);

    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    GtkWidget* header =
        gtk_label_new("To change the color of the window click on \"Click To Change Window Color\" button");
    gtk_widget_set_size_request(header, -1, 80);
    gtk_box_pack_start(GTK_BOX(box), header, FALSE, FALSE, 0);

    GtkWidget* panes = gtk_paned_new(GTK_ORIENTATION_HORIZONTAL);
    gtk_paned_pack1(GTK_PANED(panes), white_pane(), FALSE, FALSE);
    gtk_paned_pack2(GTK_PANED(panes), white_pane(), TRUE, FALSE);
    gtk_paned_set_position(GTK_PANED(panes), 200);
    gtk_box_pack_start(GTK_BOX(box), panes, TRUE, TRUE, 0);

    GtkWidget* buttons = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 10);
    gtk_widget_set_size_request(buttons, -1, 80);
    gtk_box_pack_end(GTK_BOX(buttons), gtk_button_new_with_label("Close"), FALSE, FALSE, 20);
    gtk_box_pack_end(GTK_BOX(buttons), gtk_button_new_with_label("Click To Change Window Color"), FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(box), buttons, FALSE, FALSE, 0);

    gtk_container_add(GTK_CONTAINER(window), box);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
