-- Help texts, one row per screen number; loaded into a new help database.
-- Columns: the screen's help number (F1), its title, its text and the heading of its group in the help tree.
-- The rows of one group have consecutive numbers; titles and headings are all different; no title holds an apostrophe.

INSERT INTO VaviDizerDetails (Scrno, ScreenName, Details, ScreenGroup) VALUES (0, 'Working With VaviDizer', 'VaviDizer builds and keeps the weekly time table of one school. Everything lives in one password-protected database file (VaviDizer.db) in the program''s folder.

The order of work
1. Masters, School Setup: the school''s name and address, the number of working days, the periods per day, the periods on the last working day, the periods of the morning session, the first day of the week and the length of every period. Until a school is set up the program opens this screen by itself.
2. Masters: states and cities, blood groups, salutations and subjects; then Class & Section Details (the classes, their order and their divisions) and the Teacher Master (every teacher with his or her periods per week).
3. Time Table Entry, Work Allotment Entry: for each teacher, which subject he or she teaches to which class-division and for how many periods a week. The Work Allotment Entry Format prints a blank sheet on which to collect these figures first.
4. Class Teacher Allotment Entry, and the combined entries (subject, class, teacher) for periods that must take place at the same time.
5. Auto Generation - Phase I places the constrained periods (class teachers, free-period settings, combined groups); Auto Generation - Phase II places the rest at random. Manual Periods Entry places or removes periods by hand at any time.
6. Reports: the time tables of classes and teachers (with export to a spreadsheet), the registers and lists, and the allotment checks. Substitute Allotment gives an absent teacher''s periods to free teachers.

The menus
Each user sees only the menus his or her privileges allow (Utilities, User Privileges). Help, Lock and Close are always there.
- Lock covers the program until you unlock it: press F10 and type your login id and password again, or Esc to close the program. Your open screens stay as they are.
- Close ends the program after the question "Do You Want To Close ''Plenor-VaviDizer'' ?".

Keys on every screen
Enter moves to the next box, Esc works as the Exit button, F1 opens the help of the screen. Alt with an underlined letter presses that button or opens that menu; Alt alone, then the arrow keys and Enter, reach every menu item. Space presses the button that has the focus, and in a list or grid whose rows are chosen it chooses the row under the cursor. A screen closes only through its Exit button. Codes and names that are in use elsewhere cannot be deleted: the program says "This Data Is Already Used By Other Screen(s)."

This help
The tree on the left lists every screen under its menu group; double-click a title, or select it and press Enter, to read its text. Exit (or Esc) closes the help.', 'Getting Started');

INSERT INTO VaviDizerDetails (Scrno, ScreenName, Details, ScreenGroup) VALUES (1, 'State Master', 'The State Master keeps the list of states. Every city belongs to a state, and the school and the teachers choose their city through its state.

Fields
- State Name: up to 30 characters; letters, spaces and full stops only.
- Search (below the list): type any part of a name and the list shows only the matching rows; capitals and small letters count alike. An empty search box lists every row in name order.

Buttons
- New: opens the entry box and empties the search box. Type the name and press Save.
- Edit and Delete: first choose a row of the list (click it, or move to it with the arrow keys and press Enter or Space) and answer Yes to "Do You Want To Edit/Delete ?". Edit opens the box for changing the name; Delete asks once more before it deletes.
- Save: stores the name without spaces around it ("State Name Saved" or "State Name Updated").
- Cancel: empties the boxes and goes back to the start.
- Exit (or Esc) closes the screen; when the option "Display Message To Confirm Exit" is on (Utilities, Options) it asks "Do You Want To Exit ... ?" first.

Rules
- The name is required and must be unique: a name that differs from an existing one only in capitals or in spaces around it is refused ("... Already Exists"). A row may be saved again under its own name in other capitals.
- New, Edit and Delete need the matching right in User Privileges; without it the program says "You Have No Privilege To ..." and does nothing.
- A row that other data still uses cannot be deleted: "This Data Is Already Used By Other Screen(s). You Cannot Delete This Data."
- A state that still has cities cannot be deleted.

Keys: Enter moves to the next box, Esc works as the Exit button and F1 opens this help.', 'Masters');

INSERT INTO VaviDizerDetails (Scrno, ScreenName, Details, ScreenGroup) VALUES (2, 'City Master', 'The City Master keeps the cities, each under one state. The School Setup and the Teacher Master choose their city here: first the state, then one of its cities.

Fields
- State Name: choose the state from the list. The button beside it opens the State Master to add a state; the list is filled again when you leave the button.
- City Name: up to 30 characters; letters, spaces and full stops only.
- City Name under Search: type any part of a name to narrow the list; capitals and small letters count alike. The list shows each city with its state.

Buttons
- New: opens the entry boxes; choose the state, type the city and press Save ("Record Saved").
- Edit and Delete: choose a row of the list (click it, or move to it with the arrow keys and press Enter or Space) and answer Yes to "Do You Want To Edit/Delete ?". Edit may change the name and also move the city to another state ("Record Updated"). Delete asks "Do You Want To Delete This City Name ?".
- Cancel: empties the boxes and goes back to the start.
- Exit (or Esc) closes the screen; when the option "Display Message To Confirm Exit" is on (Utilities, Options) it asks "Do You Want To Exit ... ?" first.

Rules
- A state must be chosen ("Select State Name") and a name typed ("Enter City Name").
- A city name is unique within its state: the same name may exist once under each state, and a second one in the same state, in any capitals, is refused with "City Name Already Exists".
- A city that the school or a teacher uses cannot be deleted.
- New, Edit and Delete need the matching right in User Privileges.

Keys: Enter moves to the next box, Esc works as the Exit button and F1 opens this help.', 'Masters');

INSERT INTO VaviDizerDetails (Scrno, ScreenName, Details, ScreenGroup) VALUES (3, 'Blood Group Master', 'The Blood Group Master keeps the list of blood groups that the Teacher Master offers. The Teacher Master offers them in its Blood Group box; its button beside that box opens this screen.

Fields
- Blood Group Name: up to 5 characters; letters, digits, spaces and the signs + , - . / (for example O+ or AB-).
- Search (below the list): type any part of a name and the list shows only the matching rows; capitals and small letters count alike. An empty search box lists every row in name order.

Buttons
- New: opens the entry box and empties the search box. Type the name and press Save.
- Edit and Delete: first choose a row of the list (click it, or move to it with the arrow keys and press Enter or Space) and answer Yes to "Do You Want To Edit/Delete ?". Edit opens the box for changing the name; Delete asks once more before it deletes.
- Save: stores the name without spaces around it ("Record Saved" or "Record Updated").
- Cancel: empties the boxes and goes back to the start.
- Exit (or Esc) closes the screen; when the option "Display Message To Confirm Exit" is on (Utilities, Options) it asks "Do You Want To Exit ... ?" first.

Rules
- The name is required and must be unique: a name that differs from an existing one only in capitals or in spaces around it is refused ("... Already Exists"). A row may be saved again under its own name in other capitals.
- New, Edit and Delete need the matching right in User Privileges; without it the program says "You Have No Privilege To ..." and does nothing.
- A row that other data still uses cannot be deleted: "This Data Is Already Used By Other Screen(s). You Cannot Delete This Data."
- A blood group that a teacher still has cannot be deleted.

Keys: Enter moves to the next box, Esc works as the Exit button and F1 opens this help.', 'Masters');

INSERT INTO VaviDizerDetails (Scrno, ScreenName, Details, ScreenGroup) VALUES (4, 'School Setup', 'School Setup describes the one school this database serves and its week. Every other screen reads the week from here, so set the school up first: until it is saved the program opens this screen by itself, and while it is open the Masters, Time Table Entry and Reports menus are hidden. It opens only when no other screen is open.

Fields (those marked * are required)
- School Name*, Address1*, Address2, PinCode*: the heading lines of every printed report and export.
- State Name*, City Name*: choose the state, then one of its cities; the buttons beside them open the State Master and the City Master, and back from there the state or city added last is chosen (a city together with its state).
- No. Of Working Days*: 1 to 7.
- Periods Per Day*: 1 to 99. Leaving the box opens the period details (below).
- Periods On Last Working Day*: at most the periods per day; with one working day it must equal them. A shorter last day (for example a half Saturday) counts in the periods per week.
- Periods In Morning Session*: at most the periods per day; periods 1 up to this number form the first half of the day (used for half-day leave and by the generation).
- First Day Of The Week*: the day on which the school week starts; the days after it follow in calendar order.
- Period Details: a grid with one row per period (P1, P2, ...) in which you type each period''s duration in minutes. The total of a day may not exceed 1440 minutes. Close returns to the main fields.

Buttons
- New (only while no school exists), Edit, Save ("Record Saved" / "Record Updated"), Cancel, Exit.

Rules that protect the time table
- Once periods are placed, the working days and the periods per day cannot be reduced below the days and periods that hold periods, the last day cannot lose periods that are placed on it, and the first day of the week is locked.
- After an automatic generation has placed periods, the morning session cannot be changed.
- The periods per week (working days times periods per day, with the shorter last day) may not fall below the periods of any teacher.
- A save that changes the working days, the periods per day, the periods of the last day or the first day of the week clears the substitute allotments of both registers (Leave List, Substitute List).
- Exit while no school has been saved offers to close the program.

Keys: Enter moves to the next box, Esc works as the Exit button and F1 opens this help.', 'Masters');

INSERT INTO VaviDizerDetails (Scrno, ScreenName, Details, ScreenGroup) VALUES (5, 'Class Section Entry', 'Class Section Entry (menu "Class & Section Details") defines the school''s classes and their divisions. Every allotment, time table and register works on these class-divisions.

When the screen opens, an instruction panel explains the class order; Close hides it.

The class grid
- Class Name: up to 4 characters (for example 10, 9, UKG).
- No. Of Divisions: 1 to 99. The divisions get the names A, B, C, ... which you may change in the division grid (up to 3 characters each).
- Class Order: ranks the classes from the highest class (order 1) downward, for example 12th = 1, 11th = 2 and so on. The automatic generation works in class order, so enter the highest class first or correct the order here.
Press Enter to move from name to divisions to order; Enter on the last order adds a new row (at most 99 classes). Delete Row takes out the last row: type its SNo. in the box beside the button, then press Delete Row.

Buttons
- New (only while no class is stored), Edit, Save, Cancel, Exit.
- Nothing is written until Save. Save checks that every class has a unique name, at least one division, a class order and named divisions, and points to the cell that needs attention.

Rules
- A class or division that other data uses (a teacher''s class-teacher entry, a work allotment, placed periods, class-wise working days or substitutions) is not removed: Save lists it by name and saves the rest.
- When two classes share one class order, the orders of all classes are numbered again.
- New and Edit need the matching right in User Privileges.

Keys: Enter moves to the next box, Esc works as the Exit button and F1 opens this help.', 'Masters');

INSERT INTO VaviDizerDetails (Scrno, ScreenName, Details, ScreenGroup) VALUES (6, 'Subject Master', 'The Subject Master keeps the subjects that teachers teach. The Work Allotment Entry picks them, and the class time tables show a subject by its short name.

Fields
- Subject Name: up to 25 characters.
- Short Name: up to 3 characters; this is what the time tables print in their cells.
Both boxes take letters, digits, spaces and the signs + , - . /
- Subject Name under Search: type any part of a subject name to narrow the list (the short name is not searched).

Buttons
- New: opens the entry boxes and empties the search box; type both names and press Save ("Subject Name Saved").
- Edit and Delete: choose a row (click it, or move to it with the arrow keys and press Enter or Space) and answer Yes to "Do You Want To Edit/Delete ?". Edit changes the names ("Subject Name Updated"); Delete asks "Do You Want To Delete This Subject Name ?".
- Cancel empties the boxes; Exit (or Esc) closes the screen; when the option "Display Message To Confirm Exit" is on (Utilities, Options) it asks "Do You Want To Exit ... ?" first.

Rules
- Both names are required ("Enter Subject Name", "Enter Subject Short Name") and each must be unique, whatever the capitals ("Subject Name Already Exists", "Subject Short Name Already Exists").
- Renaming a subject also renames it in the Phase I subject settings.
- A subject that is allotted, placed, substituted or named in a class-teacher entry cannot be deleted.
- New, Edit and Delete need the matching right in User Privileges.

Keys: Enter moves to the next box, Esc works as the Exit button and F1 opens this help.', 'Masters');

INSERT INTO VaviDizerDetails (Scrno, ScreenName, Details, ScreenGroup) VALUES (7, 'Salutation Master', 'The Salutation Master keeps the list of salutations (Mr, Mrs, Dr, ...). The Teacher Master requires one in front of every teacher''s name.

Fields
- Salutation Name: up to 5 characters; letters, spaces and full stops only.
- Search (below the list): type any part of a name and the list shows only the matching rows; capitals and small letters count alike. An empty search box lists every row in name order.

Buttons
- New: opens the entry box and empties the search box. Type the name and press Save.
- Edit and Delete: first choose a row of the list (click it, or move to it with the arrow keys and press Enter or Space) and answer Yes to "Do You Want To Edit/Delete ?". Edit opens the box for changing the name; Delete asks once more before it deletes.
- Save: stores the name without spaces around it ("Record Saved" or "Record Updated").
- Cancel: empties the boxes and goes back to the start.
- Exit (or Esc) closes the screen; when the option "Display Message To Confirm Exit" is on (Utilities, Options) it asks "Do You Want To Exit ... ?" first.

Rules
- The name is required and must be unique: a name that differs from an existing one only in capitals or in spaces around it is refused ("... Already Exists"). A row may be saved again under its own name in other capitals.
- New, Edit and Delete need the matching right in User Privileges; without it the program says "You Have No Privilege To ..." and does nothing.
- A row that other data still uses cannot be deleted: "This Data Is Already Used By Other Screen(s). You Cannot Delete This Data."
- A salutation that a teacher still has cannot be deleted.

Keys: Enter moves to the next box, Esc works as the Exit button and F1 opens this help.', 'Masters');

INSERT INTO VaviDizerDetails (Scrno, ScreenName, Details, ScreenGroup) VALUES (8, 'Teacher Master', 'The Teacher Master keeps the school''s teachers: name, short name, personal details and, above all, the number of periods each teacher works in a week.

Fields
- Teacher Name*: the salutation (list) and the name (up to 100 characters); the button beside the name opens the Salutation Master, for a salutation not listed yet; back from there the salutation added is chosen. The name must be unique, whatever the capitals.
- Teachers Short Name*: up to 3 characters, unique; the time tables show teachers by it.
- Father/Spouse Name, Address1, Address2, PinCode, Telephone, Qualification.
- State Name and City Name: the state only narrows the city list; the buttons beside them open the State Master and the City Master, and back from there the state or city added last is chosen (a city together with its state).
- Date Of Birth, Joining Date, Wedding Date (only for Married): each may stay empty. The birth date must lie before today; the joining and wedding dates after the birth date. Dates are shown as dd/MMM/yyyy.
- Marital Status: Single or Married.
- Blood Group: from the Blood Group Master (the button beside it adds one, which is then chosen).
- No. Of Working Periods*: the teacher''s periods per week: above 0 and at most the school''s periods per week. When you edit a teacher it may not fall below the periods already allotted to him or her in the Work Allotment Entry.
- Seniority No.: a number, may stay empty.

Buttons
- New, Edit, Delete, Save ("Record Saved" / "Record Updated"), Cancel, Exit.
- Search opens the Teacher Search: give a name, a minimum of weekly periods, a state or a city (or nothing, to list every teacher) and press Search; click a teacher''s row and answer Yes to "Do You Want To Edit/Delete ?" to load him or her here, then Edit or Delete.

Rules
- A teacher who has placed periods, Phase I free-period settings or work allotments cannot be deleted; the message says which.
- Renaming a teacher also renames him or her in the Phase I teacher settings.
- The class-teacher entry is kept by the Class Teacher Allotment Entry, not here.
- New, Edit and Delete need the matching right in User Privileges.

Keys: Enter moves to the next box, Esc works as the Exit button and F1 opens this help.', 'Masters');

INSERT INTO VaviDizerDetails (Scrno, ScreenName, Details, ScreenGroup) VALUES (9, 'Work Allotment Entry Format', 'Work Allotment Entry Format prepares the blank sheet on which the school collects each teacher''s weekly work before it is typed into the Work Allotment Entry.

The grid shows one block per teacher: a row with the teacher''s name and "Periods/Week" (his or her periods against the periods of the school week), then empty rows under the columns Class, Division, Subject, No Of Periods, Combined Subject, Combined Class, Combined Teacher and Class Teacher.

- Print With Demo Teacher Details: when ticked (as it is when the screen opens), a sample block for "Sample Teacher I" comes first, filled in to show how the rows are meant to be filled.
- Export writes the sheet to a new spreadsheet workbook in the folder "VaviDizer Exports" of your documents folder (or in "Exports" beside the program where there is no documents folder) and opens it (where no program opens it, a message says where it is saved), so that you can print it or keep it.
- Cancel sets the screen back to its start; Exit (or Esc) closes it.

The screen only reads the teachers and the school''s week; it writes nothing.

F1 opens this help.', 'Time Table Entry');

INSERT INTO VaviDizerDetails (Scrno, ScreenName, Details, ScreenGroup) VALUES (10, 'Work Allotment Entry', 'Work Allotment Entry states, one teacher at a time, which subject the teacher teaches to which class-division and for how many periods a week. Every generation, placement and register works from these rows.

Top of the screen
- Teacher Name: choose the teacher. Beside it: his or her short name, No. Of Working Periods (from the Teacher Master) and Allotted Periods, the running total of the grid. The buttons beside the boxes open the Teacher Master, Class Section Entry and Subject Master.

The grid
One row per allotment: Class Name, Division Name, Subject Name and Periods (per week). Click a cell, or move to it with the arrow keys and press Enter or F2, to edit it; Enter moves from class to division to subject to periods and on to a new row. The columns Combined Subject ID, Combined Class ID and Combined Teacher ID show the group numbers that the combined entries gave a row; Class Teacher shows "Yes" on the row of the teacher''s class-teacher entry.

Buttons
- New or Edit, then Save; Delete removes all of the teacher''s allotments; Cancel; Exit.
- Delete Row: type the Sl.No. of a row and press Delete Row to take it out of the grid (it is removed from the database at Save). The Delete key in a row''s Class Name box does the same for that row.

Rules
- The allotted periods may not exceed the teacher''s working periods; the program warns and empties the periods box.
- One class-division and subject has one teacher: a duplicate row, on the screen or for another teacher, is refused.
- Rows of a combined group, the class-teacher row and rows whose periods are already placed are protected: their class, division and subject cannot be changed, placed periods cannot be reduced below what is placed, and such rows cannot be deleted.
- The screen does not compare a class-division with its week; see Work Allotment Non Tallied Classes for that.
- New, Edit and Delete need the matching right in User Privileges.

Keys: Enter moves to the next box, Esc works as the Exit button and F1 opens this help.', 'Time Table Entry');

INSERT INTO VaviDizerDetails (Scrno, ScreenName, Details, ScreenGroup) VALUES (11, 'Class Teacher Allotment Entry', 'Class Teacher Allotment Entry names the class teacher of each class-division, with the subject he or she teaches it and, if wished, a uniform period: one period of the day in which Phase I places the class teacher''s periods with that class on every day it can (when its option "Uniform Period Required" is YES).

Fields
- Class Name and Division Name: the class-division.
- Teacher Name: only teachers who have an ordinary allotment in that class-division are offered.
- Subject Name: the subjects that teacher teaches the class-division.
- Uniform Period Allocation: YES or NO.
- Uniform Period Name: the period (P1, P2, ...) when the allocation is YES.

Buttons
- New, Edit, Delete, Save, Cancel, Exit. Choosing a class-division that already has a class teacher shows its entry.

Rules
- A class-division has at most one class teacher, and a teacher is class teacher of at most one class-division; choosing a teacher who already is one offers to show that entry.
- The teacher''s allotment row for that class-division and subject must exist when you save.
- The Work Allotment Entry protects the class teacher''s allotment row from being changed or deleted.
- New, Edit and Delete need the matching right in User Privileges.

Keys: Enter moves to the next box, Esc works as the Exit button and F1 opens this help.', 'Time Table Entry');

INSERT INTO VaviDizerDetails (Scrno, ScreenName, Details, ScreenGroup) VALUES (12, 'Combined Subject Entry', 'Combined Subject Entry builds groups of allotments that are taught in parallel: different class-divisions, each with its own teacher, all with the same periods per week, whose periods must be placed in the same day and period (for example optional subjects taught at the same time).

How to build a group
- New, then choose a Class and a Division: the upper grid lists that class-division''s allotments that belong to no combined subject group yet.
- Click an allotment (or move to it with the arrow keys and press Space) to take it into the lower grid, the group. Load the next class-division and repeat. A row of the lower grid goes back up the same way.
- Save marks every member with a new group number.

A click is refused when
- its periods per week differ from the group''s ("Selected ''No. Of Periods'' Should Be Same");
- its teacher or its class-division is already in the group (teachers and class-divisions must all be different);
- periods of it are already placed ("Already VaviDizer Entry Exists. So You Cannot Combine");
- a combined teacher group of it or of a member would put one teacher in two class-divisions at the same time.

Buttons
- New, Edit, Delete, Save, Cancel, Exit. Search opens the Combined Subject Entry Search, which finds a saved group by class, subject, teacher or group number and loads it here for Edit or Delete.

Rules
- A group whose periods are already placed cannot be edited or deleted; delete those periods first (Manual Periods Entry or the delete utilities).
- The group number shows in the Work Allotment Entry (Combined Subject ID) and protects those rows there.
- While this screen is open the main window''s status bar is hidden.
- New, Edit and Delete need the matching right in User Privileges.

Keys: Enter moves to the next box, Esc works as the Exit button and F1 opens this help.', 'Time Table Entry');

INSERT INTO VaviDizerDetails (Scrno, ScreenName, Details, ScreenGroup) VALUES (13, 'Combined Class Entry', 'Combined Class Entry builds groups in which one teacher teaches several class-divisions at once, in the same subject and in the same periods of the week.

How to build a group
- New, then choose the main allotment by Class, Division and Subject: the screen shows its Teacher and No. Of Periods. When the selection already has a combined class group, the program offers to show it.
- Below, choose each further class-division that joins those periods (Class, then Division) and press the Add button beside them (the arrow): it becomes a row of the grid. To take a row out again, click it (or move to it with the arrow keys and press Space) and answer the question.
- Save gives the main allotment a group number and adds one row for each listed class-division. Those added rows do not count against the teacher''s periods, but they count for the class-divisions.

Refused
- a main allotment that the program added for another group ("System Generated"), or one whose periods are already placed;
- the main class-division itself, or a class-division listed twice.

Buttons
- New, Edit, Delete, Save, Cancel, Exit. Search opens the Combined Class Entry Search, which finds a saved group and loads it here.

Rules
- A group whose periods are already placed cannot be edited or deleted.
- The group number shows in the Work Allotment Entry (Combined Class ID).
- New, Edit and Delete need the matching right in User Privileges.

Keys: Enter moves to the next box, Esc works as the Exit button and F1 opens this help.', 'Time Table Entry');

INSERT INTO VaviDizerDetails (Scrno, ScreenName, Details, ScreenGroup) VALUES (14, 'Combined Teacher Entry', 'Combined Teacher Entry builds groups in which several teachers teach one class-division at the same time (for example a class divided into groups for different subjects or languages).

How to build a group
- New, then choose the main allotment by Class, Division and Subject: the screen shows its Teacher and No. Of Periods. When the selection already has a combined teacher group, the program offers to show it.
- Below, choose each further Teacher and Subject taught in that class-division in the same periods and press the Add button beside them (the arrow): the pair becomes a row of the grid. To take a row out again, click it (or move to it with the arrow keys and press Space) and answer the question.
- Save gives the main allotment a group number and adds one row per pair, with the same periods per week; these rows count against each added teacher''s working periods.

Refused
- a main allotment that the program added for another group ("System Generated"), or one whose periods are already placed;
- the main teacher again, or a teacher already in the group;
- a teacher whose working periods the group would exceed (the message says by how much).

Buttons
- New, Edit, Delete, Save, Cancel, Exit. Search opens the Combined Teacher Entry Search, which finds a saved group and loads it here.

Rules
- A group whose periods are already placed cannot be edited or deleted.
- The group number shows in the Work Allotment Entry (Combined Teacher ID).
- New, Edit and Delete need the matching right in User Privileges.

Keys: Enter moves to the next box, Esc works as the Exit button and F1 opens this help.', 'Time Table Entry');

INSERT INTO VaviDizerDetails (Scrno, ScreenName, Details, ScreenGroup) VALUES (15, 'Manual Periods Entry', 'Manual Periods Entry places and removes periods by hand, with clash checks, before or after the automatic generation.

Before it opens, the program checks the work allotment: when some classes have fewer periods allotted than their week it asks whether to go on; when some have more, it offers to show them ("Classes That Exceed Working Periods") and does not open.

Choosing
- Class, Division and Subject: an allotment of that class-division. The screen shows its Teacher, the Allotted Periods (per week) and the Occupied Periods (already placed).
- Class VaviDizer: the week of the class-division, days by periods, whoever teaches.
- Teacher VaviDizer: the week of the teacher, in whatever class.

Placing and removing
- Click an empty cell of the teacher grid (or move to it with the arrow keys and press Enter or Space) to place one period of the allotment there, together with every allotment of its combined group. The program refuses a slot where the class or a teacher of the group is busy; when the class has another subject there, it offers to take that subject out first.
- Click a filled cell of either grid (or press Enter or Space on it) to remove that period, with its whole group, after a question. Periods placed by the automatic generation are removed the same way.

Aids
- CS, CC, CT: the members of the allotment''s combined subject, class and teacher groups.
- Periods To Be Filled: for each subject of the class-division, its allotted, filled and balance periods.
- Teachers Free and Teachers - Classes Free: the periods of each day at which all teachers (and classes) of the combined subject group are free.

Cancel clears the choices; Exit closes the screen. No privilege is asked here.

Keys: Enter moves to the next box, Esc works as the Exit button and F1 opens this help.', 'Time Table Entry');

INSERT INTO VaviDizerDetails (Scrno, ScreenName, Details, ScreenGroup) VALUES (16, 'Auto Generation - Phase I', 'Auto Generation - Phase I keeps the settings of the first generation phase and runs it. Phase I places the periods that carry conditions; Phase II then places the rest.

Settings (New or Edit, then Save)
- Uniform Period Required: YES places each class teacher''s periods in the uniform period of the Class Teacher Allotment Entry. Before YES is accepted the program checks that the uniform periods can be kept; when they cannot, it shows the grid "Teachers Free Periods" with the clashing cells coloured and keeps the other buttons disabled until you close it.
- Teacher Setting - Teacher Free Periods: up to seven teachers who must be free in chosen periods of every working day. Choose the teacher in a row (Tab and Shift+Tab walk the grid cell by cell and leave it at either end), then click a period cell (or move to it with the arrow keys and press Enter or Space) to mark it "No"; the same on a marked cell asks "Do You Want To Remove The Entry".
- Subject Setting - Subject Free Period: up to three subjects that must not be taught in chosen periods of any day, marked in the same way.
A mark is refused when it would leave the teacher (or a teacher of the subject) too few periods in the week, or when periods are already placed there.

Buttons
- Process: runs Phase I. It first checks the allotment of every class against its week (as the Manual Periods Entry does) and the uniform periods; then it places class-teacher periods, then the periods of set teachers and set subjects, then the combined groups, at random days and periods within the rules of free periods per day and per session. A progress bar shows the work. Afterwards the periods it could not place are listed (Pending Periods).
- Auto Generation Phase 1 Pending Periods: lists what Phase I still has to place, with totals; the list can be exported to a spreadsheet.
- VaviDizer Generated in %age: the share of the allotted periods that the time table holds.
- Classwise Working Days: the number of working days of each class, when a class works fewer days than the school.
- New, Edit, Delete, Save, Cancel, Exit.

Rules
- Process, Edit and Delete are disabled while Phase I periods exist; to run Phase I again, delete its periods first (Utilities, VaviDizer Utility, Delete Auto Generation Phase1 Entries, after Phase II''s).
- While this screen is open the main window''s status bar is hidden.
- New, Edit and Delete need the matching right in User Privileges.

Keys: Enter moves to the next box, Esc works as the Exit button and F1 opens this help.', 'Time Table Entry');

INSERT INTO VaviDizerDetails (Scrno, ScreenName, Details, ScreenGroup) VALUES (17, 'Auto Generation Phase-II', 'Auto Generation Phase-II places every period that is still pending after Phase I and the manual entries, at random days and periods. Opening the screen brings the Phase I work list up to date.

Buttons
- Process: asks "Do You Want To Start AutoGeneration Phase-II ?". Phase I must be complete (100%); otherwise the program says so and offers to show Phase I''s balance periods. It then checks the allotment of every class against its week, as Phase I does. Each period is placed only where the class-division and the teacher are both free, the subject keeps to its per-day and session limits and the teacher keeps his or her free periods. A progress bar shows the work; when periods remain pending the program says so and lists them.
- Total Achieved: the share of the allotted periods that the time table holds, in percent.
- Balance Periods: lists the periods still pending, with totals (the list can be exported).
- Fix Balance Periods: for each class-division that still misses periods, removes its Phase II periods and places them again; whatever is still left is then put into the first free slots of the week where class and teacher are both free.
- Exit (or Esc) closes the screen.

Rules
- Process works once: after Phase II has placed periods it stays disabled. To run Phase II again, delete its periods (Utilities, VaviDizer Utility, Delete Auto Generation Phase2 Entries) and open the screen again.
- Combined groups, class-teacher periods and the Phase I settings play no part in Phase II.

F1 opens this help.', 'Time Table Entry');

INSERT INTO VaviDizerDetails (Scrno, ScreenName, Details, ScreenGroup) VALUES (18, 'Substitute Allotment', 'Substitute Allotment records that a teacher is absent on a date and gives his or her periods of that day, one at a time, to teachers who are free then. The Leave List and the Substitute List are built from what is given here.

Steps
1. Leave Date: the date of the absence; Day shows its day of the school week.
2. Teacher Name: the absent teacher. The upper grid shows his or her periods of that day.
3. Leave: First Half (the morning session), Second Half or Full Day. A half is refused when substitutes are already given outside it.
4. Period: one of the absent teacher''s periods in that half. The lower grid lists the teachers who are free in that period: with Same Class those who teach that class-division, with All Classes every teacher with a work allotment. Each row shows the Free Periods of the day, the Substitute Assigned that day and the Available Free Periods.
5. Click the Allot cell of a teacher ("NO"), or move to it with the arrow keys and press Space, to give him or her the period; the program asks first. Click a light green "YES" to take the substitution back. A grey "YES" belongs to another absent teacher and cannot be changed here. Names of teachers who are absent themselves are coloured by their leave.

Buttons
- Details explains coloured period cells without values: a period that was removed in the Manual Periods Entry after its substitute was given; click such a cell to remove that substitute.
- Cancel clears the screen; Exit closes it.

Rules
- A teacher who is on leave in that period cannot be a substitute ("Teacher Is On Leave. So You Cannot Make Him/Her As A Substitute").
- A teacher with no free period left that day cannot take another substitution.
- Changing the school''s week in School Setup clears the substitutions.

Keys: Enter moves to the next box, Esc works as the Exit button and F1 opens this help.', 'Time Table Entry');

INSERT INTO VaviDizerDetails (Scrno, ScreenName, Details, ScreenGroup) VALUES (19, 'Work Allottment Details', 'Work Allotment Details shows the weekly work allotment of the class-divisions or of the teachers you choose, so that you can see what is allotted and what is still blank.

- Classwise or Teacherwise: choose how to list. The tree then shows the classes (in class order) with their divisions, or the teachers; tick the ones you want. Ticking a class ticks its divisions; Select All ticks every node.
- View: for each ticked class-division (or teacher) the grid shows a block with its allotment lines (subject and teacher, or class and subject, with the periods), the Periods Per Week, the Periods Alloted and the Blank Periods still left.
- Print: the same selection as a printed report, grouped by class-division (Classwise List) or by teacher (Teacherwise List); it is enabled once View has shown the blocks.
- Cancel clears the ticks and the grid; Exit closes the screen.

Use it before the automatic generation to find class-divisions whose allotment does not fill their week. The screen writes nothing.

Keys: Enter moves to the next box, Esc works as the Exit button and F1 opens this help. Print shows the report in a preview window, from which it can be printed; every printed report carries the school''s name, address and city, the date and time, and its heading.', 'Reports');

INSERT INTO VaviDizerDetails (Scrno, ScreenName, Details, ScreenGroup) VALUES (20, 'Work Allotment Non Tallied Classes', 'Work Allotment Non Tallied Classes lists every class-division whose allotted periods differ from the periods of the school week.

- View fills the list: Class Name, Division Name and Periods. A positive figure is the number of periods still to allot; a negative figure is the number allotted beyond the week. "No Record Exists" means every class-division tallies.
- Print prints the same list; it is enabled once View has listed at least one class-division.
- Cancel clears the list; Exit closes the screen.

A class-division that is allotted more periods than its week stops the automatic generation and the Manual Periods Entry until it is corrected in the Work Allotment Entry. This menu item is always available, whatever the user''s privileges, so that anyone who may use the Reports menu can check the allotment.

Keys: Enter moves to the next box, Esc works as the Exit button and F1 opens this help. Print shows the report in a preview window, from which it can be printed; every printed report carries the school''s name, address and city, the date and time, and its heading.', 'Reports');

INSERT INTO VaviDizerDetails (Scrno, ScreenName, Details, ScreenGroup) VALUES (21, 'Teacher Time Table', 'Teacher Time Table shows the week of one teacher: one row per working day, one column per period.

- Teacher Name: choose the teacher; the grid fills at once. A filled cell shows the class and division and the short name of the subject taught then; an empty cell is a free period.
- Export writes the grid to a new spreadsheet workbook (in the folder "VaviDizer Exports" of your documents folder, or in "Exports" beside the program where there is no documents folder) and opens it, or, where no program opens it, says where it is saved; it is enabled once the grid shows at least one placed period.
- Cancel empties the choice and the grid; Exit (or Esc) closes the screen.

The periods come from the time table as the generation phases and the Manual Periods Entry placed them. The screen writes nothing.

F1 opens this help.', 'Reports');

INSERT INTO VaviDizerDetails (Scrno, ScreenName, Details, ScreenGroup) VALUES (22, 'Class Time Table', 'Class Time Table shows the week of one class-division: one row per working day, one column per period.

- Class Name, then Division Name: the grid fills when the division is chosen. A filled cell shows the short name of the subject placed then (Subject Master, Short Name).
- Export writes the grid to a new spreadsheet workbook (in the folder "VaviDizer Exports" of your documents folder, or in "Exports" beside the program where there is no documents folder) and opens it, or, where no program opens it, says where it is saved; it is enabled once the grid shows at least one placed period.
- Cancel empties the choices and the grid; Exit (or Esc) closes the screen.

A shorter last working day shows only its own periods. The screen writes nothing.

F1 opens this help.', 'Reports');

INSERT INTO VaviDizerDetails (Scrno, ScreenName, Details, ScreenGroup) VALUES (23, 'Class Teacher Time Table', 'Class Teacher Time Table (menu "Class - Teacher Time Table") shows the week of one class-division with its teachers: one row per working day, one column per period.

- Class Name, then Division Name: the grid fills when the division is chosen. A filled cell shows the subject''s short name and the teacher''s short name.
- Export writes the grid to a new spreadsheet workbook (in the folder "VaviDizer Exports" of your documents folder, or in "Exports" beside the program where there is no documents folder) and opens it, or, where no program opens it, says where it is saved; it is enabled once the grid shows at least one placed period.
- Cancel empties the choices and the grid; Exit (or Esc) closes the screen.

It is the view to hand to a class teacher or to put up in the classroom. The screen writes nothing.

F1 opens this help.', 'Reports');

INSERT INTO VaviDizerDetails (Scrno, ScreenName, Details, ScreenGroup) VALUES (24, 'All Teacher Time Table', 'All Teacher Time Table (menu "All Teachers Time Table") shows the whole week of every teacher in one grid: one row per teacher, one column per working day and period.

- Sort By: choose TeacherName or SeniorityNo; the grid fills in that order.
- A filled cell shows the class and division that the teacher teaches then.
- Export writes the grid to a new spreadsheet workbook (in the folder "VaviDizer Exports" of your documents folder, or in "Exports" beside the program where there is no documents folder) and opens it, or, where no program opens it, says where it is saved; it is enabled once the grid shows at least one placed period. The workbook keeps the days as merged headings over their periods.
- Cancel empties the grid; Exit (or Esc) closes the screen.

F1 opens this help.', 'Reports');

INSERT INTO VaviDizerDetails (Scrno, ScreenName, Details, ScreenGroup) VALUES (25, 'All Classes Time Table', 'All Classes Time Table (menu "All Class Time Table") shows the whole week of every class-division in one grid: one row per class-division, one column per working day and period.

- View fills the grid. A filled cell shows the short name of the subject placed then.
- Export writes the grid to a new spreadsheet workbook (in the folder "VaviDizer Exports" of your documents folder, or in "Exports" beside the program where there is no documents folder) and opens it, or, where no program opens it, says where it is saved; it is enabled once View has filled the grid. The workbook keeps the days as merged headings over their periods.
- Cancel empties the grid; Exit (or Esc) closes the screen.

F1 opens this help.', 'Reports');

INSERT INTO VaviDizerDetails (Scrno, ScreenName, Details, ScreenGroup) VALUES (26, 'Free Teacher Time Table', 'Free Teacher Time Table (menu "Free Teachers Time Table") shows, for every teacher, when he or she is free: one row per teacher, one column per working day and period.

- Sort By: choose TeacherName or SeniorityNo; the grid fills in that order.
- A cell with "*" is a free period (the legend " * - Free Periods" below the grid); an empty cell means the teacher teaches then.
- Export writes the grid to a new spreadsheet workbook (in the folder "VaviDizer Exports" of your documents folder, or in "Exports" beside the program where there is no documents folder) and opens it, or, where no program opens it, says where it is saved; it is enabled once the grid lists at least one teacher.
- Cancel empties the grid; Exit (or Esc) closes the screen.

Useful when looking for a substitute or a free teacher for an extra lesson (see also Free Period Teacher List).

F1 opens this help.', 'Reports');

INSERT INTO VaviDizerDetails (Scrno, ScreenName, Details, ScreenGroup) VALUES (27, 'Teacherwise Working Hours', 'Teacherwise Working Hours shows how much time each teacher''s placed periods take in a week: the minutes of his or her periods in the time table (School Setup, Period Details) added up and shown as hours and minutes, H.MM (1.30 is one hour and thirty minutes).

- All Teachers or Specific Teacher; for Specific Teacher choose the Teacher Name.
- View fills the list (Sl.No, Teacher Name, Hours / Week).
- Print prints it.
- Cancel sets the screen back to All Teachers; Exit closes it.

The screen writes nothing.

Keys: Enter moves to the next box, Esc works as the Exit button and F1 opens this help. Print shows the report in a preview window, from which it can be printed; every printed report carries the school''s name, address and city, the date and time, and its heading.', 'Reports');

INSERT INTO VaviDizerDetails (Scrno, ScreenName, Details, ScreenGroup) VALUES (28, 'Free Period Teacher List', 'Free Period Teacher List lists the teachers who are free in one period of one day: no placed period holds them then.

- Day and Period: required ("Select Day", "Select Period").
- Subject: optional. With a subject, only the teachers of that subject are listed, and a teacher counts as busy only when a period of that subject holds him or her then.
- View fills the list; "No Record Exists" when nobody is free. Print prints it.
- Cancel empties the choices; Exit closes the screen.

The screen writes nothing.

Keys: Enter moves to the next box, Esc works as the Exit button and F1 opens this help. Print shows the report in a preview window, from which it can be printed; every printed report carries the school''s name, address and city, the date and time, and its heading.', 'Reports');

INSERT INTO VaviDizerDetails (Scrno, ScreenName, Details, ScreenGroup) VALUES (29, 'Conditional Periods Display', 'Conditional Periods Display lists the allotments that belong to combined groups of one kind, one block of rows per group number, alternate groups shaded.

- Combined Subjects, Combined Class or Combined Teacher: choose the kind; the grid fills at once (Class Name, Division Name, Subject Name, Teacher Name, Periods; the first column is the group number).
- Print prints the same rows grouped by group number; it is enabled while the grid holds rows.
- Cancel goes back to Combined Subjects; Exit closes the screen.

Use it to check the groups made in the three combined entry screens before the automatic generation. The screen writes nothing.

Keys: Enter moves to the next box, Esc works as the Exit button and F1 opens this help. Print shows the report in a preview window, from which it can be printed; every printed report carries the school''s name, address and city, the date and time, and its heading.', 'Reports');

INSERT INTO VaviDizerDetails (Scrno, ScreenName, Details, ScreenGroup) VALUES (30, 'Class Teachers List', 'Class Teachers List lists every class teacher as set in the Class Teacher Allotment Entry: Class Name, Division Name, Teacher Name, Subject Name and the uniform Period (empty when the entry has none).

- View fills the list, numbered from 1; "No Record Exists" when no class teacher is set. Print prints it ("LIST OF CLASS TEACHERS").
- Cancel empties the list; Exit closes the screen.

The screen writes nothing.

Keys: Enter moves to the next box, Esc works as the Exit button and F1 opens this help. Print shows the report in a preview window, from which it can be printed; every printed report carries the school''s name, address and city, the date and time, and its heading.', 'Reports');

INSERT INTO VaviDizerDetails (Scrno, ScreenName, Details, ScreenGroup) VALUES (31, 'Subject List', 'Subject List lists the subjects of the Subject Master with their short names.

- View fills the list (Sl.No., Subject Name, Subject Short Name), numbered from 1.
- Print prints it ("LIST OF SUBJECTS"); it is enabled once View has listed a subject.
- Cancel empties the list; Exit closes the screen.

The screen writes nothing.

Keys: Enter moves to the next box, Esc works as the Exit button and F1 opens this help. Print shows the report in a preview window, from which it can be printed; every printed report carries the school''s name, address and city, the date and time, and its heading.', 'Reports');

INSERT INTO VaviDizerDetails (Scrno, ScreenName, Details, ScreenGroup) VALUES (32, 'Teachers List', 'Teachers List lists the teachers of the Teacher Master with their short names.

- View fills the list (Sl.No., Teacher Name, Teacher Short Name), numbered from 1.
- Print prints it ("LIST OF TEACHERS"); it is enabled once View has listed a teacher.
- Cancel empties the list; Exit closes the screen.

The screen writes nothing.

Keys: Enter moves to the next box, Esc works as the Exit button and F1 opens this help. Print shows the report in a preview window, from which it can be printed; every printed report carries the school''s name, address and city, the date and time, and its heading.', 'Reports');

INSERT INTO VaviDizerDetails (Scrno, ScreenName, Details, ScreenGroup) VALUES (33, 'Teachers Details', 'Teachers Details (menu "Teacher Details") prints registers of chosen teachers.

- Tick the teachers in the list (Select All ticks every teacher).
- Choose the register: Address (an address block per teacher), Date of Birth, Joining Date or Wedding Date (a numbered table with that date, dd/MMM/yyyy).
- Print shows the register in the preview window; there is no grid on this screen.
- Cancel clears the ticks and chooses Date of Birth again; Exit closes the screen.

The dates and addresses come from the Teacher Master. The screen writes nothing.

Keys: Enter moves to the next box, Esc works as the Exit button and F1 opens this help. Print shows the report in a preview window, from which it can be printed; every printed report carries the school''s name, address and city, the date and time, and its heading.', 'Reports');

INSERT INTO VaviDizerDetails (Scrno, ScreenName, Details, ScreenGroup) VALUES (34, 'Substitute List', 'Substitute List shows, for one leave date, the periods of the absent teachers and who took them, as given in the Substitute Allotment.

- Leave Date: choose the date; when you leave the date box, the Teacher Name list offers the teachers absent that day.
- Teacher Name: one absent teacher, or leave it blank for all of them.
- View fills the grid: Teacher Name, Class Name, Division Name, Period and Substitute Name. "No Record Exists" when no substitute was given.
- Print prints the register grouped by absent teacher ("SUBSTITUTE LIST"); it is enabled once View has listed a row.
- Cancel empties the choices; Exit closes the screen.

The screen writes nothing.

Keys: Enter moves to the next box, Esc works as the Exit button and F1 opens this help. Print shows the report in a preview window, from which it can be printed; every printed report carries the school''s name, address and city, the date and time, and its heading.', 'Reports');

INSERT INTO VaviDizerDetails (Scrno, ScreenName, Details, ScreenGroup) VALUES (35, 'Leave List', 'Leave List shows which teachers were absent on which dates, for which part of the day, and how much each absence counts: Full Day counts 1, First Half or Second Half counts 0.5.

- From Date and To Date: the range of dates.
- Teacher Name: one teacher, or leave it blank for all.
- View fills the grid; "No Record Exists" when nobody was absent. Rows are coloured by the kind of leave.
- Print prints the register grouped by date ("LEAVE LIST"); it is enabled once View has listed a row.
- Cancel empties the choices; Exit closes the screen.

There is no separate leave book: a teacher is on leave on a date as soon as one of his or her periods of that date has been given to a substitute in the Substitute Allotment. The screen writes nothing.

Keys: Enter moves to the next box, Esc works as the Exit button and F1 opens this help. Print shows the report in a preview window, from which it can be printed; every printed report carries the school''s name, address and city, the date and time, and its heading.', 'Reports');

INSERT INTO VaviDizerDetails (Scrno, ScreenName, Details, ScreenGroup) VALUES (40, 'User Master', 'The User Master keeps the list of the people who may use the program. A user here is only a name; the login id, password, block and privileges are given in User Privileges.

Fields
- User Name: up to 50 characters; letters, spaces and full stops only. It must be unique, whatever the capitals.
- Search: type any part of a name to narrow the list.

Buttons
- New, then type the name and Save ("Record Saved").
- Edit and Delete: choose a row (click it, or move to it with the arrow keys and press Enter or Space) and answer Yes to "Do You Want To Edit/Delete ?".
- Cancel empties the boxes; Exit (or Esc) closes the screen; when the option "Display Message To Confirm Exit" is on (Utilities, Options) it asks "Do You Want To Exit ... ?" first.

Rules
- A user who has a login cannot be deleted: remove the login in User Privileges first.
- New, Edit and Delete need the matching right in User Privileges.

Keys: Enter moves to the next box, Esc works as the Exit button and F1 opens this help.', 'Utilities');

INSERT INTO VaviDizerDetails (Scrno, ScreenName, Details, ScreenGroup) VALUES (41, 'User Privileges', 'User Privileges gives a user of the User Master a login and decides what he or she may do.

Fields
- User Name: the user (the button beside it opens the User Master). When the user already has a login, the program offers to show it.
- Login ID: up to 15 characters (letters, digits, spaces and the signs + , - . /); unique, whatever the capitals.
- Password and Re-Type Password: up to 15 characters each, of the same kind, shown as *; both must be the same ("Password Does Not Match"). Capitals and small letters count alike in passwords, which are kept only in scrambled form, so they are never shown again: when you edit a login, leave both boxes empty to keep the current password, or type a new one twice.
- Blocked: YES stops the user from logging in (from the next login on).
- The privilege tree: tick a menu to show it at the user''s next login; tick New, Edit, Delete, Back Up/Re store or Save under a screen to allow that button. Ticking a node ticks everything under it.

Buttons
- New, Edit, Save, Cancel, Exit.
- Copying Privileges: choose From User and To User and press Copy to give the second user exactly the privileges of the first.

Rules
- The first login must be unblocked and hold the Utilities menu, the User Master and this screen with its New and Edit rights: tick Utilities, which ticks everything under it. Once it is saved, the program asks you to log in with it and shows the login window.
- The program always keeps at least one unblocked login that holds the User Master and this screen; a save or copy that would leave none is refused.
- Until the first login is saved, anyone may log in with any login id and password and only the user screens are offered.
- New and Edit need their rights in this tree.

Keys: Enter moves to the next box, Esc works as the Exit button and F1 opens this help.', 'Utilities');

INSERT INTO VaviDizerDetails (Scrno, ScreenName, Details, ScreenGroup) VALUES (42, 'Database Backup / Database Restore', 'Database Backup / Database Restore copies the whole database to a file of your choice, or brings such a copy back. Make a backup regularly, and always before deleting periods or allotments with the delete utilities.

Database Backup (chosen when the screen opens)
- Source shows the program''s own database.
- Destination: the file to write, typed or chosen with Browse...; its name must end in ".db". When the file exists, the program asks whether to replace it.
- Back up makes the copy. It is protected by the program''s database key (kept in VaviDizer.ini beside the program: keep a copy of that file with the backups), so only this program opens it.

Database Restore
- Source: the backup file to bring back (Browse... helps to find it). Destination shows the program''s own database.
- Re Store first checks that the source is a database of this program that opens with its key and is intact; then it asks twice ("This Operation Will Delete Your Current Database ...", "Old Database Will Be Lost") and only then replaces the current database, which it never leaves half-written. Everything entered since that backup is lost, so back up the current data first if in doubt. While another workstation has the database open, the restore is refused.
- After a restore the school''s week and heading are read again.

Details >> shows the log of earlier backups (or restores): date and file of each; the same button, now called Cancel, hides it again. Cancel empties the boxes and returns to backup; Exit closes the screen.

Rules
- Backup and restore need the "Back Up/Re store" right in User Privileges.

The other maintenance commands of the Utilities menu
- Compress Database Size rewrites the database without its unused space, after the question "... Do You Want To Compact The Database ?" (all other workstations should have left the program first); a copy of the old file stays beside it as VaviDizer.bak.
- VaviDizer Utility deletes, after the utility password and a question, all Phase II periods, all Phase I periods, all manually placed periods or all work allotments. They go in that order: a kind cannot be deleted while a kind before it in this list still exists, and the program says which. The utility password is not a login password; the school sets it on the computer with VaviDizer --set-utility-password.

Keys: Enter moves to the next box, Esc works as the Exit button and F1 opens this help.', 'Utilities');

INSERT INTO VaviDizerDetails (Scrno, ScreenName, Details, ScreenGroup) VALUES (44, 'Options', 'Options holds the program''s one setting.

- Display Message To Confirm Exit (In All Screens): when ticked, every screen asks "Do You Want To Exit ... ?" before it closes through its Exit button (or Esc); when cleared, screens close at once. The help window and the about box never ask.

Buttons
- Save: stores the setting ("Settings Saved") and puts it in force at once, on every screen, this one included. Save is enabled only after the box has been changed, and needs the Save right of Options in User Privileges.
- Cancel: shows the stored setting again.
- Exit (or Esc) closes the screen; when the option "Display Message To Confirm Exit" is on (Utilities, Options) it asks "Do You Want To Exit ... ?" first.

F1 opens this help; Esc works as the Exit button.', 'Utilities');
